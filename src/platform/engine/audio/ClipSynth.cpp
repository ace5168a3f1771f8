/*
 * Builds each clip as a vector of floats and hands it to finish, which fades the ends, scales to a
 * peak and makes the 16-bit clip. Float parameters pass through limit or frames first, so a NaN or
 * wild value cannot reach a filter or a length. A sound is a sum of layers, mostly noise through a
 * low-pass or a sine, each shaped by rise and fall. Noise and the filters carry state from frame
 * to frame, so each call makes its own. The order of the noise draws is part of the result: one
 * draw more or less changes what follows it for the same seed.
 */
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
class BandPass {
 public:
  // Everything is divided by a0 here to spare a division per sample. A higher q gives a narrower
  // band.
  BandPass(float centreHz, float q) {
    float w = kTwoPi * centreHz / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2 * std::cos(w) / a0;
    a2_ = (1 - alpha) / a0;
  }
  float operator()(float x) {
    float y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value must be moved on before the newer one overwrites it. x1_ is missing from the
    // sum above because its factor is zero in this filter; it is kept only to become x2_.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  float b0_, b2_, a1_, a2_;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// 0 at t = 0, about 0.63 after `seconds`, then ever closer to 1.
float rise(float t, float seconds) {
  return 1 - std::exp(-t / seconds);
}
// 1 at t = 0, 1/e after `seconds`, about 0.05 after three times that.
float fall(float t, float seconds) {
  return std::exp(-t / seconds);
}

// Softens the first and last few milliseconds so that no clip starts or ends with a click,
// scales to `peak` and converts to 16-bit.
AudioClipPtr finish(std::vector<float> x, float peak, std::string name) {
  // 22 frames in and 110 out at most. The cap of a quarter keeps the two fades apart in a short
  // clip: 22 frames get 5 and 5.
  std::size_t fadeIn = std::min(x.size() / 4, std::size_t(0.001f * kRate));
  std::size_t fadeOut = std::min(x.size() / 4, std::size_t(0.005f * kRate));
  float loudest = 0;
  std::size_t i = 0;
  for (float& v : x) {
    if (i < fadeIn) v *= float(i) / float(fadeIn);
    std::size_t fromEnd = x.size() - 1 - i;
    if (fromEnd < fadeOut) v *= float(fromEnd) / float(fadeOut);
    // Measured after the fades, so that `peak` is the level really reached even if the loudest
    // moment lay inside one.
    loudest = std::max(loudest, std::abs(v));
    ++i;
  }
  // A silent clip stays silent instead of being divided by zero.
  float scale = loudest > 1e-9f ? peak / loudest : 0.0f;
  std::vector<std::int16_t> pcm;
  pcm.reserve(x.size());
  for (float v : x)
    pcm.push_back(std::int16_t(std::lround(std::clamp(v * scale, -1.0f, 1.0f) * 32767.0f)));
  return AudioClip::make(std::move(name), 1, ClipSynth::kSampleRate, std::move(pcm));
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

}  // namespace

// Positional, in the order length, decay, bodyHz, body, brightness, tail, seed; a field put
// between them in the struct would shift these values.
ClipSynth::GunshotParams ClipSynth::GunshotParams::pistol() {
  return {0.32f, 0.035f, 160, 0.4f, 0.75f, 0.2f, 1};
}
ClipSynth::GunshotParams ClipSynth::GunshotParams::rifle() {
  return {0.5f, 0.05f, 110, 0.55f, 0.8f, 0.35f, 1};
}
ClipSynth::GunshotParams ClipSynth::GunshotParams::shotgun() {
  return {0.65f, 0.08f, 75, 0.7f, 0.55f, 0.45f, 1};
}
ClipSynth::GunshotParams ClipSynth::GunshotParams::sniper() {
  return {1.0f, 0.06f, 65, 0.6f, 0.9f, 0.6f, 1};
}

ClipSynth::VoiceParams ClipSynth::VoiceParams::taunt(std::uint32_t seed) {
  return {115, 3, 0.17f, 0.8f, seed};
}
ClipSynth::VoiceParams ClipSynth::VoiceParams::alert(std::uint32_t seed) {
  return {175, 2, 0.14f, 1.3f, seed};
}

// Three layers: a noise crack, a low sine thump and a duller noise echo that swells in over some
// 20 ms and outlasts the crack.
AudioClipPtr ClipSynth::gunshot(const GunshotParams& p, std::string name) {
  const GunshotParams d;
  float decay = limit(p.decay, d.decay, 0.002f, 2);
  float bodyHz = limit(p.bodyHz, d.bodyHz, 20, 1000);
  float body = limit(p.body, d.body, 0, 1);
  float tail = limit(p.tail, d.tail, 0, 1);
  float brightness = limit(p.brightness, d.brightness, 0, 1);
  std::size_t n = frames(p.length);
  // Taken back from the frame count, since p.length itself may be NaN or out of range.
  float length = float(n) / kRate;
  Noise noise(p.seed);
  LowPass crackTone(1500 + 7000 * brightness), tailTone(500 + 900 * brightness);
  std::vector<float> x(n);
  // Summed frame by frame because the pitch moves. With bodyHz 160 the thump starts at 160 * 2.5 =
  // 400 Hz and is near 248 Hz after 10 ms.
  float phase = 0;
  std::size_t i = 0;
  for (float& v : x) {
    float t = float(i++) / kRate;
    float crack = crackTone(noise.next()) * rise(t, 0.0008f) * fall(t, decay);
    // The thump starts high and drops, as a pressure wave does.
    phase += kTwoPi * bodyHz * (1 + 1.5f * fall(t, 0.01f)) / kRate;
    float thump = std::sin(phase) * rise(t, 0.001f) * fall(t, decay * 1.6f);
    float echo = tailTone(noise.next()) * rise(t, 0.02f) * fall(t, length * 0.35f);
    // Only the ratios matter, as finish rescales the sum. A body of 0.5 weighs crack 1.28 against
    // thump 0.3.
    v = crack * 1.6f * (1 - 0.4f * body) + thump * body * 0.6f + echo * tail * 0.9f;
  }
  return finish(std::move(x), 0.95f, std::move(name));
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

AudioClipPtr ClipSynth::explosion(const ExplosionParams& p, std::string name) {
  const ExplosionParams d;
  float decay = limit(p.decay, d.decay, 0.02f, 5);
  float rumbleHz = limit(p.rumbleHz, d.rumbleHz, 15, 200);
  std::size_t n = frames(p.length);
  Noise noise(p.seed);
  // Each layer needs its own filter state, though all three draw from the same generator in turn.
  LowPass crackTone(6000), blastTone(700), rumbleTone(160);
  std::vector<float> x(n);
  float phase = 0;
  std::size_t i = 0;
  for (float& v : x) {
    float t = float(i++) / kRate;
    float crack = crackTone(noise.next()) * rise(t, 0.0005f) * fall(t, 0.03f);
    float blast = blastTone(noise.next()) * rise(t, 0.004f) * fall(t, decay);
    // A rumbleHz of 42 starts at 42 * 1.8 = 75.6 Hz and settles towards 42.
    phase += kTwoPi * rumbleHz * (1 + 0.8f * fall(t, 0.08f)) / kRate;
    float rumble = (std::sin(phase) * 0.6f + rumbleTone(noise.next()) * 3) * rise(t, 0.01f) *
                   fall(t, decay * 1.8f);
    v = crack + blast * 2.5f + rumble;
  }
  return finish(std::move(x), 0.98f, std::move(name));
}

AudioClipPtr ClipSynth::beep(float frequencyHz, float lengthSeconds, float volume,
                             std::string name) {
  float f = limit(frequencyHz, 880, 20, 10000);
  std::size_t n = frames(lengthSeconds);
  std::vector<float> x(n);
  std::size_t i = 0;
  for (float& v : x) v = std::sin(kTwoPi * f * float(i++) / kRate);
  // The volume serves as the peak, so 0 gives a silent clip of the asked length.
  return finish(std::move(x), limit(volume, 0.8f, 0, 1), std::move(name));
}

AudioClipPtr ClipSynth::uiClick(std::string name) {
  std::size_t n = frames(0.03f);
  // A fixed seed: the click is the same each time.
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

AudioClipPtr ClipSynth::voice(const VoiceParams& p, std::string name) {
  const VoiceParams d;
  float pitch = limit(p.pitchHz, d.pitchHz, 50, 600);
  int syllables = std::clamp(p.syllables, 1, 8);
  float syllableLength = limit(p.syllableLength, d.syllableLength, 0.03f, 1);
  float slide = limit(p.slide, d.slide, 0.25f, 4);
  std::size_t perSyllable = frames(syllableLength);
  Noise choice(p.seed);
  std::vector<float> x;
  x.reserve(perSyllable * std::size_t(syllables));
  float phase = 0;
  for (int s = 0; s < syllables; ++s) {
    // A single syllable keeps the starting pitch and avoids dividing by zero.
    float along = syllables > 1 ? float(s) / float(syllables - 1) : 0.0f;
    // Equal ratios between syllables: 115 Hz with slide 0.8 over three gives 115, about 103, then
    // 92.
    float f0 = pitch * std::pow(slide, along);
    auto pick = std::size_t((choice.next() + 1) * 0.5f * float(kVowels.size()));
    // A draw of 0 gives 2.5, so index 2; a draw of exactly 1 gives 5, one past the end, which the
    // min brings back to 4.
    const Vowel& v = kVowels.at(std::min(pick, kVowels.size() - 1));
    // Fresh filters, so no ringing of the last vowel runs into this one.
    BandPass first(v.f1, 6), second(v.f2, 9);
    float voiced = syllableLength * 0.8f;  // the rest is the gap before the next syllable
    for (std::size_t i = 0; i < perSyllable; ++i) {
      float t = float(i) / kRate;
      float env = t < voiced ? rise(t, 0.015f) * std::min(1.0f, (voiced - t) / 0.04f) : 0.0f;
      // Counted in turns, not radians, and kept in 0..1 by the floor below. It runs on across
      // syllables, with a slight vibrato of 1.5 % at 5.5 Hz.
      phase += (f0 * (1 + 0.015f * std::sin(kTwoPi * 5.5f * t))) / kRate;
      phase -= std::floor(phase);
      float pulse = 2 * phase - 1;  // a sawtooth stands in for the vocal folds
      x.push_back((first(pulse) + 0.6f * second(pulse)) * env);
    }
  }
  return finish(std::move(x), 0.85f, std::move(name));
}

}  // namespace outpost
