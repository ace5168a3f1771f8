#include "platform/engine/audio/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/engine/core/Math.h"

namespace outpost {

namespace {

constexpr float kRate = float(ClipSynth::kSampleRate);
constexpr float kTwoPi = 2 * kPi;

// std::clamp lets a NaN through, so the fallback goes in first. An infinity takes the fallback
// too, not the nearer bound.
float limit(float value, float fallback, float lo, float hi) {
  return std::clamp(std::isfinite(value) ? value : fallback, lo, hi);
}

// Never 0: the shortest request gives 0.001 * 22050, rounded to 22 frames, the longest 220500.
std::size_t frames(float seconds) {
  return std::size_t(std::lround(limit(seconds, 0.1f, 0.001f, ClipSynth::kMaxLength) * kRate));
}

// Our own generator, so that a clip never changes with the engine's random seed.
class Noise {
 public:
  // Unsigned arithmetic wraps, and the multiplier puts neighbouring seeds at states far apart.
  explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
  float next() {  // -1..1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // A state of 2^31 gives 0. The largest states round up to 2^32 as a float, so exactly 1 can
    // come out, which voice has to allow for.
    return float(state_) / 2147483648.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

// A one-pole filter: each call moves the output a fraction a_ of the way to the input. A cutoff of
// 1500 Hz gives a_ of about 0.35. One instance serves one stream, called once per frame.
class LowPass {
 public:
  explicit LowPass(float cutoffHz) : a_(1 - std::exp(-kTwoPi * cutoffHz / kRate)) {}
  float operator()(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_;
  float y_ = 0;
};

// A resonant band-pass with 0 dB at its centre: one vowel formant.
// A resonant band-pass with 0 dB at its centre: one vowel formant, the howl of the wind.
class BandPass {
 public:
  BandPass(float centreHz, float q) { tune(centreHz, q); }
  // Moves the centre without a jump in the output, for a sweep.
  void tune(float centreHz, float q) {
    float w = kTwoPi * std::clamp(centreHz, 20.0f, kRate * 0.45f) / kRate;
    float alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2 * std::cos(w) / a0;
    a2_ = (1 - alpha) / a0;
  }
  float operator()(float x) {
    float y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  float b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// The ring of a space after a loud sound: four damped feedback delays in parallel, then two
// all-passes that smear the echoes into a wash. `rt60` is the seconds it takes to fall 60 dB.
class Reverb {
 public:
  Reverb(float rt60, float size, float damping) {
    constexpr std::array<float, 4> kCombs = {0.0297f, 0.0371f, 0.0411f, 0.0437f};
    constexpr std::array<float, 2> kPasses = {0.0050f, 0.0017f};
    for (std::size_t i = 0; i < kCombs.size(); ++i) {
      float delay = kCombs.at(i) * size;
      combs_.at(i).line.assign(std::max<std::size_t>(1, std::size_t(delay * kRate)), 0.0f);
      combs_.at(i).feedback = std::pow(10.0f, -3 * delay / rt60);
    }
    for (std::size_t i = 0; i < kPasses.size(); ++i)
      passes_.at(i).line.assign(std::max<std::size_t>(1, std::size_t(kPasses.at(i) * kRate)), 0);
    damping_ = damping;
  }
  float operator()(float x) {
    float sum = 0;
    for (Comb& c : combs_) {
      float out = c.line.at(c.at);
      c.low += (1 - damping_) * (out - c.low);
      c.line.at(c.at) = x + c.low * c.feedback;
      c.at = (c.at + 1) % c.line.size();
      sum += out;
    }
    float y = sum * 0.25f;
    for (Pass& p : passes_) {
      float delayed = p.line.at(p.at);
      float in = y + 0.7f * delayed;
      p.line.at(p.at) = in;
      p.at = (p.at + 1) % p.line.size();
      y = delayed - 0.7f * in;
    }
    return y;
  }

 private:
  struct Comb {
    std::vector<float> line;
    std::size_t at = 0;
    float feedback = 0;
    float low = 0;  // the feedback's low-pass: high echoes die first
  };
  struct Pass {
    std::vector<float> line;
    std::size_t at = 0;
  };
  std::array<Comb, 4> combs_;
  std::array<Pass, 2> passes_;
  float damping_ = 0;  // 0..1
};

// 0 at t = 0, about 0.63 after `seconds`, then ever closer to 1.
float rise(float t, float seconds) {
  return 1 - std::exp(-t / seconds);
}
// 1 at t = 0, 1/e after `seconds`, about 0.05 after three times that.
float fall(float t, float seconds) {
  return std::exp(-t / seconds);
}

// Scales to `peak` and converts to 16-bit.
AudioClipPtr toClip(const std::vector<float>& x, float peak, std::string name) {
  float loudest = 0;
  for (float v : x) loudest = std::max(loudest, std::abs(v));
  float scale = loudest > 1e-9f ? peak / loudest : 0.0f;
  std::vector<std::int16_t> pcm;
  pcm.reserve(x.size());
  for (float v : x)
    pcm.push_back(std::int16_t(std::lround(std::clamp(v * scale, -1.0f, 1.0f) * 32767.0f)));
  return AudioClip::make(std::move(name), 1, ClipSynth::kSampleRate, std::move(pcm));
}

// Softens the first and last few milliseconds so that no clip starts or ends with a click,
// scales to `peak` and converts to 16-bit.
AudioClipPtr finish(std::vector<float> x, float peak, std::string name) {
  std::size_t fadeIn = std::min(x.size() / 4, std::size_t(0.001f * kRate));
  std::size_t fadeOut = std::min(x.size() / 4, std::size_t(0.005f * kRate));
  std::size_t i = 0;
  for (float& v : x) {
    if (i < fadeIn) v *= float(i) / float(fadeIn);
    std::size_t fromEnd = x.size() - 1 - i;
    if (fromEnd < fadeOut) v *= float(fromEnd) / float(fadeOut);
    ++i;
  }
  return toClip(x, peak, std::move(name));
}

// A sound with a long tail: the last tenth eases down to silence, so cutting the clip at the
// stated length is never heard even where the echo has not quite died.
AudioClipPtr finishTail(std::vector<float> x, float peak, std::string name) {
  std::size_t ease = x.size() / 10;
  for (std::size_t k = 0; k < ease; ++k) {
    float share = float(k) / float(ease);  // 0 at the very end .. 1 where the easing starts
    x.at(x.size() - 1 - k) *= 0.5f - 0.5f * std::cos(kPi * share);
  }
  return finish(std::move(x), peak, std::move(name));
}

// A loop rendered `extra` samples past its end: the overrun is blended into the start, so the
// last sample leads on into the first.
AudioClipPtr finishLoop(std::vector<float> x, std::size_t extra, float peak, std::string name) {
  std::size_t n = x.size() - extra;
  for (std::size_t i = 0; i < extra; ++i) {
    float w = float(i) / float(extra);
    x.at(i) = x.at(i) * w + x.at(n + i) * (1 - w);
  }
  x.resize(n);
  return toClip(x, peak, std::move(name));
}

struct Vowel {
  float f1, f2;  // formant centres, Hz
};
constexpr std::array<Vowel, 5> kVowels = {{
    {730, 1090},  // a
    {530, 1840},  // e
    {300, 2200},  // i
    {570, 840},   // o
    {330, 900},   // u
}};

// A struck piece of metal: a few inharmonic partials, each dying at its own rate.
struct Partial {
  float ratio, level, decay;  // over the base pitch; 0..1; seconds to 1/e
};
constexpr std::array<Partial, 4> kMetalPartials = {{
    {1.0f, 1.0f, 0.09f},
    {2.76f, 0.6f, 0.05f},
    {5.4f, 0.35f, 0.03f},
    {8.93f, 0.2f, 0.02f},
}};

float ringAt(float baseHz, float t, float decayScale) {
  float v = 0;
  for (const Partial& p : kMetalPartials)
    v += p.level * std::sin(kTwoPi * baseHz * p.ratio * t) * fall(t, p.decay * decayScale);
  return v;
}

// Mechanical noises of a reload, added into `x` at `at` seconds.
class ReloadTrack {
 public:
  ReloadTrack(std::vector<float>& x, std::uint32_t seed) : x_(&x), noise_(seed) {}

  // A small latch or catch: a tick and a short bright ring.
  void click(float at, float hz) { strike(at, hz * jitter(), 0.5f, 0.4f, 0.6f); }
  // A part seating home: a harder hit, lower, with more body.
  void clack(float at, float hz) { strike(at, hz * jitter(), 1.0f, 1.0f, 1.0f); }
  // Metal sliding on metal: band-passed noise sweeping from one pitch to another.
  void slide(float at, float seconds, float fromHz, float toHz) {
    BandPass band(fromHz, 3);
    std::size_t begin = std::size_t(at * kRate), count = std::size_t(seconds * kRate);
    for (std::size_t k = 0; k < count && begin + k < x_->size(); ++k) {
      float along = float(k) / float(count);
      if (k % 32 == 0) band.tune(fromHz + (toHz - fromHz) * along, 3);
      float env = std::sin(kPi * along);
      x_->at(begin + k) += band(noise_.next()) * env * 0.9f;
    }
  }
  // A shotgun shell pushed in: a dull plastic thunk, then the click of the latch.
  void shell(float at) {
    std::size_t begin = std::size_t(at * kRate);
    LowPass tone(900);
    for (std::size_t k = 0; k < std::size_t(0.06f * kRate) && begin + k < x_->size(); ++k) {
      float t = float(k) / kRate;
      x_->at(begin + k) += (tone(noise_.next()) * 2 + 0.4f * std::sin(kTwoPi * 240 * t)) *
                           rise(t, 0.001f) * fall(t, 0.012f);
    }
    click(at + 0.07f, 2600);
  }

 private:
  float jitter() { return 1 + 0.04f * noise_.next(); }
  void strike(float at, float hz, float tick, float level, float decayScale) {
    std::size_t begin = std::size_t(at * kRate);
    LowPass thump(1200);
    for (std::size_t k = 0; k < std::size_t(0.3f * kRate) && begin + k < x_->size(); ++k) {
      float t = float(k) / kRate;
      float hit = t < 0.002f ? noise_.next() * tick : 0.0f;
      float body = thump(noise_.next()) * fall(t, 0.008f) * level;
      x_->at(begin + k) +=
          (ringAt(hz, t, decayScale) * 0.35f * level + hit + body) * rise(t, 0.0003f);
    }
  }

  std::vector<float>* x_;
  Noise noise_;
};

// One note of the menu's music, added into a loop of `x.size()` samples, wrapping at its end.
class Score {
 public:
  explicit Score(std::size_t loopFrames) : x_(loopFrames, 0.0f), noise_(11) {}

  // A soft brass-like chord tone: a few odd and even harmonics, slow to rise and fall.
  void pad(float at, float seconds, float hz, float level) {
    add(at, seconds + 0.5f, [=, this](float t) {
      float env = rise(t, 0.12f) * (t < seconds ? 1.0f : fall(t - seconds, 0.15f));
      // A slow shimmer, so held chords breathe.
      return padWave(hz * t) * env * level * (1 + 0.08f * std::sin(kTwoPi * 4.5f * t));
    });
  }
  void bass(float at, float hz, float level) {
    add(at, 0.6f, [=](float t) {
      float v = std::sin(kTwoPi * hz * t) + 0.35f * std::sin(kTwoPi * 2 * hz * t);
      return v * rise(t, 0.004f) * fall(t, 0.18f) * level;
    });
  }
  // A plucked lead note.
  void lead(float at, float hz, float level) {
    add(at, 0.7f, [=](float t) {
      float v = std::sin(kTwoPi * hz * t + 0.8f * std::sin(kTwoPi * hz * 2 * t) * fall(t, 0.1f));
      return v * rise(t, 0.006f) * fall(t, 0.22f) * level;
    });
  }
  void kick(float at, float level) {
    add(at, 0.35f, [=](float t) {
      float hz = 48 + 70 * fall(t, 0.03f);
      return std::sin(kTwoPi * hz * t) * rise(t, 0.001f) * fall(t, 0.09f) * level;
    });
  }
  void snare(float at, float level) {
    BandPass band(1800, 0.8f);
    add(at, 0.25f, [=, this](float t) mutable {
      float v = band(noise_.next()) * 1.8f + 0.3f * std::sin(kTwoPi * 190 * t);
      return v * rise(t, 0.001f) * fall(t, 0.045f) * level;
    });
  }

  std::vector<float>& samples() { return x_; }

 private:
  static constexpr std::size_t kWaveSize = 2048;
  // One cycle of the pad's tone (five harmonics, falling as 1/h²) read from a table: the chords
  // are most of the music's samples, and a look-up costs far less than five sines.
  float padWave(float cycles) const {
    float at = (cycles - std::floor(cycles)) * float(kWaveSize);
    std::size_t i = std::min(std::size_t(at), kWaveSize - 1);
    float share = at - float(i);
    return wave_.at(i) * (1 - share) + wave_.at((i + 1) % kWaveSize) * share;
  }
  static std::vector<float> padCycle() {
    std::vector<float> w(kWaveSize);
    for (std::size_t i = 0; i < kWaveSize; ++i)
      for (int h = 1; h <= 5; ++h)
        w.at(i) += std::sin(kTwoPi * float(h) * float(i) / float(kWaveSize)) / float(h * h);
    return w;
  }
  std::vector<float> wave_ = padCycle();
  template <class Voice>
  void add(float at, float seconds, Voice voice) {
    std::size_t begin = std::size_t(at * kRate), count = std::size_t(seconds * kRate);
    for (std::size_t k = 0; k < count; ++k)
      x_.at((begin + k) % x_.size()) += voice(float(k) / kRate);
  }

  std::vector<float> x_;
  Noise noise_;
};

float noteHz(int semitonesFromA4) {
  return 440.0f * std::pow(2.0f, float(semitonesFromA4) / 12.0f);
}

}  // namespace

ClipSynth::GunshotParams ClipSynth::GunshotParams::pistol() {
  return {0.6f, 0.03f, 170, 0.35f, 0.8f, 0.35f, 1, 0.05f};
}
ClipSynth::GunshotParams ClipSynth::GunshotParams::smg() {
  return {0.5f, 0.02f, 200, 0.3f, 0.95f, 0.3f, 1, 0.04f};
}
ClipSynth::GunshotParams ClipSynth::GunshotParams::rifle() {
  return {0.9f, 0.045f, 110, 0.55f, 0.8f, 0.45f, 1, 0.07f};
}
ClipSynth::GunshotParams ClipSynth::GunshotParams::shotgun() {
  return {1.1f, 0.09f, 70, 0.8f, 0.5f, 0.55f, 1, 0.08f};
}
ClipSynth::GunshotParams ClipSynth::GunshotParams::sniper() {
  return {1.8f, 0.06f, 60, 0.65f, 0.95f, 0.7f, 1, 0.14f};
}
ClipSynth::GunshotParams ClipSynth::GunshotParams::revolver() {
  return {0.8f, 0.05f, 135, 0.5f, 0.7f, 0.45f, 1, 0.06f};
}
ClipSynth::GunshotParams ClipSynth::GunshotParams::carbine() {
  return {0.8f, 0.04f, 125, 0.5f, 0.85f, 0.4f, 1, 0.06f};
}
ClipSynth::GunshotParams ClipSynth::GunshotParams::machineGun() {
  return {0.7f, 0.05f, 90, 0.6f, 0.75f, 0.4f, 1, 0.05f};
}

ClipSynth::VoiceParams ClipSynth::VoiceParams::taunt(std::uint32_t seed) {
  return {115, 3, 0.17f, 0.8f, seed};
}
ClipSynth::VoiceParams ClipSynth::VoiceParams::alert(std::uint32_t seed) {
  return {175, 2, 0.14f, 1.3f, seed};
}

AudioClipPtr ClipSynth::gunshot(const GunshotParams& p, std::string name) {
  const GunshotParams d;
  float decay = limit(p.decay, d.decay, 0.002f, 2);
  float bodyHz = limit(p.bodyHz, d.bodyHz, 20, 1000);
  float body = limit(p.body, d.body, 0, 1);
  float tail = limit(p.tail, d.tail, 0, 1);
  float brightness = limit(p.brightness, d.brightness, 0, 1);
  float slapDelay = limit(p.slapDelay, d.slapDelay, 0.01f, 0.5f);
  std::size_t n = frames(p.length);
  float length = float(n) / kRate;
  Noise noise(p.seed);
  LowPass crackTone(1500 + 7000 * brightness), slapTone(900 + 1500 * brightness);
  Reverb echo(length, 1 + 0.6f * tail, 0.5f - 0.3f * brightness);
  std::size_t slapAt = std::size_t(slapDelay * kRate);
  std::vector<float> dry(n), x(n);
  float phase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    float t = float(i) / kRate;
    float crack = crackTone(noise.next()) * rise(t, 0.0008f) * fall(t, decay);
    // The thump starts high and drops, as a pressure wave does.
    phase += kTwoPi * bodyHz * (1 + 1.5f * fall(t, 0.01f)) / kRate;
    float thump = std::sin(phase) * rise(t, 0.001f) * fall(t, decay * 1.6f);
    dry.at(i) = crack * 1.6f * (1 - 0.4f * body) + thump * body * 0.6f;
    // The first echo comes back duller, off the ground and the nearest walls.
    float slap = i >= slapAt ? slapTone(dry.at(i - slapAt)) * 0.35f * tail : 0.0f;
    x.at(i) = dry.at(i) + slap + echo(dry.at(i)) * tail * 2.2f;
  }
  return finishTail(std::move(x), 0.95f, std::move(name));
}

AudioClipPtr ClipSynth::footstep(const FootstepParams& p, std::string name) {
  float hardness = limit(p.hardness, FootstepParams{}.hardness, 0, 1);
  std::size_t n = frames(p.length);
  // The first draw sets the gap between heel and ball, 40 to 55 ms; the later ones feed the
  // filter.
  Noise noise(p.seed);
  LowPass tone(350 + 3200 * hardness);
  // Soft ground rings for 32 ms, hard ground for 12 ms.
  float decay = 0.012f + 0.02f * (1 - hardness);
  // Heel, then the ball of the foot a little later and softer; the seed nudges the gap.
  float toeAt = 0.04f + 0.015f * (noise.next() + 1) * 0.5f;
  std::vector<float> x(n);
  float phase = 0;
  std::size_t i = 0;
  for (float& v : x) {
    float t = float(i++) / kRate;
    float env = rise(t, 0.002f) * fall(t, decay);
    // Before toeAt the time difference is negative and rise would go below zero, hence the test.
    if (t >= toeAt) env += 0.6f * rise(t - toeAt, 0.002f) * fall(t - toeAt, decay);
    phase += kTwoPi * 85 / kRate;
    float thud = std::sin(phase) * (1 - hardness) * 0.7f;
    v = (tone(noise.next()) + thud) * env;
  }
  return finish(std::move(x), 0.7f, std::move(name));
}

AudioClipPtr ClipSynth::step(Ground ground, std::uint32_t seed, std::string name) {
  Noise noise(seed);
  std::size_t n = frames(ground == Ground::Sand ? 0.3f : 0.45f);
  // Heel, then the ball of the foot a little later and softer; the seed nudges the gap.
  float toeAt = 0.05f + 0.02f * (noise.next() + 1) * 0.5f;
  float ringHz = 380 * (1 + 0.06f * noise.next());
  LowPass grit(2600), thudTone(260);
  std::vector<float> x(n);
  float grain = 0;
  for (std::size_t i = 0; i < n; ++i) {
    float t = float(i) / kRate;
    float heel = rise(t, 0.002f) * fall(t, 0.025f);
    float toe = t >= toeAt ? 0.6f * rise(t - toeAt, 0.003f) * fall(t - toeAt, 0.035f) : 0.0f;
    float thud = thudTone(noise.next()) * 3 * (heel + toe);
    if (ground == Ground::Sand) {
      // Sand is many small grains giving way: sparse crackle under the press of the foot.
      if (noise.next() > 0.82f) grain = noise.next();
      grain *= 0.9f;
      float press =
          rise(t, 0.01f) * fall(t, 0.05f) + (t >= toeAt ? 0.5f * fall(t - toeAt, 0.045f) : 0);
      x.at(i) = thud + grit(grain) * 2.5f * press;
    } else {
      // A plate rings under the boot, the toe sets it ringing again.
      float ring = ringAt(ringHz, t, 1.2f) * 0.5f;
      if (t >= toeAt) ring += ringAt(ringHz * 1.07f, t - toeAt, 1.0f) * 0.3f;
      x.at(i) = thud * 0.8f + ring * rise(t, 0.0005f) + (t < 0.003f ? noise.next() * 0.5f : 0);
    }
  }
  return finish(std::move(x), 0.7f, std::move(name));
}

AudioClipPtr ClipSynth::reload(const ReloadParams& p, std::string name) {
  const ReloadParams d;
  int clicks = std::clamp(p.clicks, 1, 8);
  float spacing = limit(p.spacing, d.spacing, 0.01f, 2);
  float pitch = limit(p.pitchHz, d.pitchHz, 200, 8000);
  // Room for the last click's 70 ms ring and a little more: 2 clicks 0.14 s apart give 0.22 s.
  std::size_t n = frames(float(clicks - 1) * spacing + 0.08f);
  Noise noise(p.seed);
  std::vector<float> x(n);
  for (int c = 0; c < clicks; ++c) {
    // Each click rings a little lower than the one before, like parts of different sizes.
    float f = pitch * (1 - 0.12f * float(c)) * (1 + 0.03f * noise.next());
    std::size_t at = std::size_t(float(c) * spacing * kRate);
    // frames may have cut the clip at kMaxLength; a click that would start past the end then adds
    // nothing.
    for (std::size_t i = at; i < n; ++i) {
      float t = float(i - at) / kRate;
      if (t > 0.07f) break;
      float ring = std::sin(kTwoPi * f * t) + 0.5f * std::sin(kTwoPi * f * 2.76f * t) +
                   0.25f * std::sin(kTwoPi * f * 5.4f * t);
      // Noise is drawn only in the first 1.5 ms, so the next click's pitch depends on how many
      // frames that covers.
      float tick = t < 0.0015f ? noise.next() : 0.0f;
      // Added, not assigned, since clicks closer than 70 ms overlap.
      x.at(i) += (ring * 0.5f + tick) * fall(t, 0.012f);
    }
  }
  return finish(std::move(x), 0.8f, std::move(name));
}

AudioClipPtr ClipSynth::reload(ReloadStyle style, std::uint32_t seed, std::string name) {
  float length = 1.2f;
  switch (style) {
    case ReloadStyle::Pistol:
      length = 1.25f;
      break;
    case ReloadStyle::Smg:
      length = 1.35f;
      break;
    case ReloadStyle::Rifle:
      length = 1.6f;
      break;
    case ReloadStyle::Shotgun:
      length = 2.05f;
      break;
    case ReloadStyle::Sniper:
      length = 2.1f;
      break;
  }
  std::vector<float> x(frames(length));
  ReloadTrack r(x, seed);
  switch (style) {
    case ReloadStyle::Pistol:
      r.click(0.04f, 3200);               // magazine catch
      r.slide(0.10f, 0.12f, 900, 600);    // magazine out
      r.clack(0.58f, 1500);               // magazine in
      r.slide(0.82f, 0.09f, 1200, 1800);  // slide back
      r.clack(0.95f, 2200);               // slide home
      break;
    case ReloadStyle::Smg:
      r.click(0.05f, 3000);
      r.slide(0.12f, 0.15f, 800, 550);
      r.clack(0.70f, 1300);
      r.slide(0.92f, 0.10f, 1100, 1600);  // bolt back
      r.clack(1.05f, 2000);               // bolt forward
      break;
    case ReloadStyle::Rifle:
      r.click(0.06f, 2800);
      r.slide(0.14f, 0.18f, 700, 500);
      r.clack(0.85f, 1100);
      r.slide(1.15f, 0.12f, 1000, 1500);  // charging handle
      r.clack(1.30f, 1700);
      break;
    case ReloadStyle::Shotgun:
      for (float at : {0.12f, 0.44f, 0.76f, 1.08f}) r.shell(at);
      r.slide(1.42f, 0.10f, 600, 900);  // pump back
      r.clack(1.54f, 900);
      r.slide(1.60f, 0.08f, 900, 600);  // pump forward
      r.clack(1.72f, 1200);
      break;
    case ReloadStyle::Sniper:
      r.click(0.10f, 2600);              // bolt up
      r.slide(0.22f, 0.16f, 1400, 900);  // bolt back
      r.clack(0.40f, 800);
      r.clack(1.00f, 1600);              // a round into the breech
      r.slide(1.50f, 0.15f, 900, 1400);  // bolt forward
      r.clack(1.70f, 1500);
      r.click(1.90f, 2300);  // bolt down
      break;
  }
  return finish(std::move(x), 0.8f, std::move(name));
}

AudioClipPtr ClipSynth::impact(Struck surface, std::uint32_t seed, std::string name) {
  Noise noise(seed);
  std::vector<float> x;
  switch (surface) {
    case Struck::Dust: {
      // A thud into the ground and a trickle of grit falling back.
      x.resize(frames(0.3f));
      LowPass thudTone(1400), gritTone(3500);
      float grain = 0;
      for (std::size_t i = 0; i < x.size(); ++i) {
        float t = float(i) / kRate;
        float thud = thudTone(noise.next()) * rise(t, 0.0005f) * fall(t, 0.015f) * 2.5f;
        if (noise.next() > 0.9f) grain = noise.next();
        grain *= 0.85f;
        x.at(i) = thud + gritTone(grain) * rise(t, 0.01f) * fall(t, 0.08f) * 1.5f;
      }
      break;
    }
    case Struck::Metal: {
      // The ping of the hit and the whine of a ricochet falling away.
      x.resize(frames(0.6f));
      float pingHz = 1900 * (1 + 0.08f * noise.next());
      float whineFrom = 3200 * (1 + 0.1f * noise.next()), phase = 0;
      for (std::size_t i = 0; i < x.size(); ++i) {
        float t = float(i) / kRate;
        float hit = t < 0.002f ? noise.next() : 0.0f;
        phase += kTwoPi * whineFrom * (0.45f + 0.55f * fall(t, 0.2f)) / kRate;
        float whine = std::sin(phase) * rise(t, 0.03f) * fall(t, 0.12f) * 0.35f;
        x.at(i) = hit + ringAt(pingHz, t, 1.5f) * 0.6f + whine;
      }
      break;
    }
    case Struck::Flesh: {
      x.resize(frames(0.16f));
      LowPass slapTone(700);
      for (std::size_t i = 0; i < x.size(); ++i) {
        float t = float(i) / kRate;
        float env = rise(t, 0.001f) * fall(t, 0.03f);
        x.at(i) = (slapTone(noise.next()) * 3 + 0.5f * std::sin(kTwoPi * 95 * t)) * env;
      }
      break;
    }
  }
  return finish(std::move(x), 0.75f, std::move(name));
}

AudioClipPtr ClipSynth::explosion(const ExplosionParams& p, std::string name) {
  const ExplosionParams d;
  float decay = limit(p.decay, d.decay, 0.02f, 5);
  float rumbleHz = limit(p.rumbleHz, d.rumbleHz, 15, 200);
  std::size_t n = frames(p.length);
  float length = float(n) / kRate;
  Noise noise(p.seed);
  LowPass crackTone(6000), blastTone(700), rumbleTone(160);
  // The blast rolls on off the hills and walls around long after the flash.
  Reverb echo(length, 2.2f, 0.6f);
  std::vector<float> x(n);
  float phase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    float t = float(i) / kRate;
    float crack = crackTone(noise.next()) * rise(t, 0.0005f) * fall(t, 0.03f);
    float blast = blastTone(noise.next()) * rise(t, 0.004f) * fall(t, decay);
    phase += kTwoPi * rumbleHz * (1 + 0.8f * fall(t, 0.08f)) / kRate;
    float rumble = (std::sin(phase) * 0.6f + rumbleTone(noise.next()) * 3) * rise(t, 0.01f) *
                   fall(t, decay * 1.8f);
    float dry = crack + blast * 2.5f + rumble;
    x.at(i) = dry + echo(dry) * 1.5f;
  }
  return finishTail(std::move(x), 0.95f, std::move(name));
}

AudioClipPtr ClipSynth::whoosh(std::uint32_t seed, std::string name) {
  Noise noise(seed);
  std::vector<float> x(frames(0.35f));
  BandPass band(400, 2);
  for (std::size_t i = 0; i < x.size(); ++i) {
    float along = float(i) / float(x.size());
    if (i % 32 == 0) band.tune(400 + 900 * std::sin(kPi * along), 2);
    x.at(i) = band(noise.next()) * std::pow(std::sin(kPi * along), 2.0f);
  }
  return finish(std::move(x), 0.6f, std::move(name));
}

AudioClipPtr ClipSynth::beep(float frequencyHz, float lengthSeconds, float volume,
                             std::string name) {
  float f = limit(frequencyHz, 880, 20, 10000);
  std::size_t n = frames(lengthSeconds);
  std::vector<float> x(n);
  const float length = float(n) / kRate;
  // A short rise and a release, as a speaker's beep has: a cut-off tone clicks.
  const float attack = std::min(0.003f, length / 4), release = std::min(0.03f, length / 4);
  for (std::size_t i = 0; i < n; ++i) {
    float t = float(i) / kRate;
    float env = std::min({1.0f, t / attack, std::pow((length - t) / release, 3.0f)});
    x.at(i) = std::sin(kTwoPi * f * t) * env;
  }
  return finish(std::move(x), limit(volume, 0.8f, 0, 1), std::move(name));
}

AudioClipPtr ClipSynth::uiClick(std::string name) {
  std::size_t n = frames(0.045f);
  Noise noise(7);
  std::vector<float> x(n);
  std::size_t i = 0;
  for (float& v : x) {
    float t = float(i++) / kRate;
    float tick = t < 0.001f ? noise.next() * 0.5f : 0.0f;
    v = (std::sin(kTwoPi * 1800 * t) + tick) * fall(t, 0.006f);
  }
  return finish(std::move(x), 0.6f, std::move(name));
}

AudioClipPtr ClipSynth::buttonClick(std::string name) {
  std::vector<float> x(frames(0.06f));
  for (std::size_t i = 0; i < x.size(); ++i) {
    float t = float(i) / kRate;
    float down = std::sin(kTwoPi * 2400 * t) * fall(t, 0.004f);
    float up = t >= 0.025f ? 0.6f * std::sin(kTwoPi * 1600 * (t - 0.025f)) *
                                 rise(t - 0.025f, 0.0005f) * fall(t - 0.025f, 0.006f)
                           : 0.0f;
    x.at(i) = (down + up) * rise(t, 0.0004f);
  }
  return finish(std::move(x), 0.5f, std::move(name));
}

AudioClipPtr ClipSynth::voice(const VoiceParams& p, std::string name) {
  const VoiceParams d;
  float pitch = limit(p.pitchHz, d.pitchHz, 50, 600);
  int syllables = std::clamp(p.syllables, 1, 8);
  float syllableLength = limit(p.syllableLength, d.syllableLength, 0.03f, 1);
  float slide = limit(p.slide, d.slide, 0.25f, 4);
  std::size_t perSyllable = frames(syllableLength);
  Noise choice(p.seed);
  // With five vowels a few seeds pick the same ones; each seed is also its own voice, a little
  // higher or lower, so two soldiers never sound alike.
  pitch *= 1 + 0.12f * Noise(p.seed ^ 0x5bd1e995u).next();
  std::vector<float> x;
  x.reserve(perSyllable * std::size_t(syllables));
  float phase = 0;
  for (int s = 0; s < syllables; ++s) {
    float along = syllables > 1 ? float(s) / float(syllables - 1) : 0.0f;
    float f0 = pitch * std::pow(slide, along);
    auto pick = std::size_t((choice.next() + 1) * 0.5f * float(kVowels.size()));
    const Vowel& v = kVowels.at(std::min(pick, kVowels.size() - 1));
    BandPass first(v.f1, 6), second(v.f2, 9);
    float voiced = syllableLength * 0.8f;  // the rest is the gap before the next syllable
    for (std::size_t i = 0; i < perSyllable; ++i) {
      float t = float(i) / kRate;
      float env = t < voiced ? rise(t, 0.015f) * std::min(1.0f, (voiced - t) / 0.04f) : 0.0f;
      phase += (f0 * (1 + 0.015f * std::sin(kTwoPi * 5.5f * t))) / kRate;
      phase -= std::floor(phase);
      float pulse = 2 * phase - 1;  // a sawtooth stands in for the vocal folds
      x.push_back((first(pulse) + 0.6f * second(pulse)) * env);
    }
  }
  return finish(std::move(x), 0.85f, std::move(name));
}

AudioClipPtr ClipSynth::wind(float seconds, std::uint32_t seed, std::string name) {
  std::size_t n = frames(std::max(limit(seconds, 8, 2, kMaxLength), 2.0f));
  std::size_t extra = std::size_t(0.5f * kRate);
  float loop = float(n) / kRate;
  Noise noise(seed), shape(seed + 101);
  // Gusts are slow swells whose periods divide the loop, so they come round the same way.
  float gustPhase1 = (shape.next() + 1) * kPi, gustPhase2 = (shape.next() + 1) * kPi;
  BandPass howl(500, 1.2f), whistle(1400, 6);
  LowPass rumble(120);
  std::vector<float> x(n + extra);
  for (std::size_t i = 0; i < x.size(); ++i) {
    float t = float(i) / kRate;
    float gust = 0.55f + 0.3f * std::sin(kTwoPi * 2 * t / loop + gustPhase1) +
                 0.15f * std::sin(kTwoPi * 5 * t / loop + gustPhase2);
    if (i % 64 == 0) {
      howl.tune(280 + 420 * gust, 1.2f);
      whistle.tune(1100 + 700 * gust, 6);
    }
    float white = noise.next();
    x.at(i) = howl(white) * gust + whistle(white) * 0.25f * gust * gust + rumble(white) * 2.5f;
  }
  return finishLoop(std::move(x), extra, 0.5f, std::move(name));
}

AudioClipPtr ClipSynth::menuMusic(std::string name) {
  constexpr float kBeat = 60.0f / 96;  // seconds; 96 beats a minute, four to a bar
  constexpr float kBar = 4 * kBeat;
  Score score(std::size_t(std::lround(4 * kBar * kRate)));
  // A minor, F, D minor, E: the last bar leans back into the first.
  constexpr std::array<std::array<int, 3>, 4> kChords = {{
      {-12, -9, -5},    // A3 C4 E4
      {-16, -12, -9},   // F3 A3 C4
      {-19, -16, -12},  // D3 F3 A3
      {-17, -13, -10},  // E3 G#3 B3
  }};
  constexpr std::array<int, 4> kRoots = {-36, -40, -31, -29};  // A1 F1 D2 E2
  // The tune climbs through each chord on the off-beats.
  constexpr std::array<std::array<int, 4>, 4> kTune = {{
      {0, 3, 7, 3},
      {-4, 0, 3, 0},
      {-7, -4, 0, 5},
      {-5, -1, 2, -1},
  }};
  for (std::size_t bar = 0; bar < 4; ++bar) {
    float start = float(bar) * kBar;
    for (int note : kChords.at(bar)) score.pad(start, kBar - 0.1f, noteHz(note), 0.16f);
    for (int beat = 0; beat < 4; ++beat) {
      float at = start + float(beat) * kBeat;
      score.bass(at, noteHz(kRoots.at(bar) + (beat == 3 ? 7 : 0)), 0.55f);
      if (beat % 2 == 0)
        score.kick(at, 0.7f);
      else
        score.snare(at, 0.35f);
      score.lead(at + kBeat / 2, noteHz(kTune.at(bar).at(std::size_t(beat))), 0.22f);
    }
    // A march roll into the next bar.
    if (bar == 3)
      for (int k = 0; k < 4; ++k) score.snare(start + 3 * kBeat + float(k) * kBeat / 4, 0.2f);
  }
  return toClip(score.samples(), 0.8f, std::move(name));
}

}  // namespace outpost
