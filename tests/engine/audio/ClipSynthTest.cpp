/*
 * Builds every sound in one table with ClipSynth and judges it by measuring its samples, with no
 * audio output involved. Small helpers turn a clip into numbers: peak, brightness, mean step, and
 * level over time in decibels. The Shape of a table entry decides which checks it gets, and its
 * noisy flag decides whether another seed must change it. The remaining tests call ClipSynth
 * directly for tone, frequency and out-of-range parameters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/engine/audio/ClipSynth.h"

using namespace outpost;

namespace {

// A vector of its own lets two clips be compared with ==, which checks the length as well as each
// sample.
std::vector<std::int16_t> samplesOf(const AudioClip& clip) {
  return {clip.samples().begin(), clip.samples().end()};
}
int peakOf(const AudioClip& clip) {
  int peak = 0;
  // Widened to int before abs, because the magnitude of -32768 is 32768, which does not fit in 16
  // bits.
  for (std::int16_t s : clip.samples()) peak = std::max(peak, std::abs(int(s)));
  return peak;
}
// Mean step between samples over the RMS level: more high frequencies, a higher number.
double brightnessOf(const AudioClip& clip) {
  // Dividing by the level cancels loudness: the samples 0, 100, 0, -100 give 75 / 70.7, about
  // 1.06, and doubling them all gives the same. The clip must not be silent, or this divides zero
  // by zero.
  double steps = 0, energy = 0;
  auto s = clip.samples();
  for (std::size_t i = 1; i < s.size(); ++i) {
    steps += std::abs(double(s[i]) - double(s[i - 1]));
    energy += double(s[i]) * s[i];
  }
  return (steps / double(s.size())) / std::sqrt(energy / double(s.size()));
}

// Decibels of the 10 ms around `at` seconds, against the loudest 10 ms of the clip.
class Envelope {
 public:
  // Finds the loudest window once, in steps of a whole window; both queries below are relative to
  // it.
  explicit Envelope(const AudioClip& clip) : clip_(clip) {
    for (std::size_t w = 0; w * kWindow < clip.frameCount(); ++w)
      loudest_ = std::max(loudest_, rms(w * kWindow));
  }
  double dbAt(double seconds) const {
    // The window starts at `seconds` and runs forward. Half the loudest level gives about -6 dB;
    // the 1e-12 keeps log10 away from zero, so silence gives -240 dB instead of minus infinity.
    return 20 * std::log10(rms(std::size_t(seconds * clip_.sampleRate())) / loudest_ + 1e-12);
  }
  // The last time the sound is heard above `db`: where its tail really ends.
  double lastAbove(double db) const {
    double last = 0;
    // Windows overlap by half, and the answer is the end of the last one above `db`, so it can lie
    // up to 10 ms after the sound itself.
    for (std::size_t from = 0; from < clip_.frameCount(); from += kWindow / 2)
      if (20 * std::log10(rms(from) / loudest_ + 1e-12) > db)
        last = double(from + kWindow) / clip_.sampleRate();
    // The last window can reach past the end of the clip, hence the cap at its length.
    return std::min(last, clip_.lengthSeconds());
  }

 private:
  // A hundredth of the sample rate, which is 10 ms of frames.
  static constexpr std::size_t kWindow = ClipSynth::kSampleRate / 100;
  double rms(std::size_t from) const {
    double energy = 0;
    std::size_t n = 0;
    // Stops at the end of the clip and averages over the n samples really read, so a short last
    // window is not made to look quieter than it is.
    for (std::size_t i = from; i < from + kWindow && i < clip_.frameCount(); ++i, ++n)
      energy += double(clip_.sampleAt(i)) * clip_.sampleAt(i);
    return n ? std::sqrt(energy / double(n)) : 0.0;
  }
  // Only a reference, so the clip has to outlive the Envelope.
  const AudioClip& clip_;
  // Starts just above zero, so that a silent clip does not divide by zero.
  double loudest_ = 1e-9;
};

// In plain sample units, not relative to the level as in brightnessOf, because the loop test
// compares it with a jump measured in the same units.
double meanStep(const AudioClip& clip) {
  double steps = 0;
  for (std::size_t i = 1; i < clip.frameCount(); ++i)
    steps += std::abs(double(clip.sampleAt(i)) - double(clip.sampleAt(i - 1)));
  return steps / double(clip.frameCount());
}

// Loop sounds are checked at the seam, the others for silent ends; Tail adds the test of how the
// sound dies away.
enum class Shape {
  Short,  // ends at silence
  Tail,   // rings on and has died 60 dB down by its stated length
  Loop,   // runs on from its last sample into its first
};

struct Sound {
  const char* what;
  std::function<AudioClipPtr(std::uint32_t seed)> make;
  double lengthSeconds;
  bool noisy;  // takes a seed that changes it
  Shape shape = Shape::Short;
};

// Takes the preset as a function and calls it for each clip, so every take starts from the same
// values and differs only by its seed.
std::function<AudioClipPtr(std::uint32_t)> gun(ClipSynth::GunshotParams (*preset)()) {
  return [preset](std::uint32_t seed) {
    ClipSynth::GunshotParams p = preset();
    p.seed = seed;
    return ClipSynth::gunshot(p);
  };
}
std::function<AudioClipPtr(std::uint32_t)> reloadOf(ClipSynth::ReloadStyle style) {
  return [style](std::uint32_t seed) { return ClipSynth::reload(style, seed); };
}

using G = ClipSynth::GunshotParams;
using R = ClipSynth::ReloadStyle;
// The first five entries are the shop guns, and a test below picks them by index, so new sounds go
// after them. The number in each entry is the length in seconds the clip must have, within 2 ms.
const Sound kSounds[] = {
    {"pistol", gun(&G::pistol), 0.6, true, Shape::Tail},
    {"smg", gun(&G::smg), 0.5, true, Shape::Tail},
    {"rifle", gun(&G::rifle), 0.9, true, Shape::Tail},
    {"shotgun", gun(&G::shotgun), 1.1, true, Shape::Tail},
    {"sniper", gun(&G::sniper), 1.8, true, Shape::Tail},
    {"revolver", gun(&G::revolver), 0.8, true, Shape::Tail},
    {"carbine", gun(&G::carbine), 0.8, true, Shape::Tail},
    {"machine gun", gun(&G::machineGun), 0.7, true, Shape::Tail},
    {"explosion",
     [](std::uint32_t seed) {
       return ClipSynth::explosion({4.0f, 0.45f, 42, seed});
     },
     4.0, true, Shape::Tail},
    {"pistol reload", reloadOf(R::Pistol), 1.25, true},
    {"smg reload", reloadOf(R::Smg), 1.35, true},
    {"rifle reload", reloadOf(R::Rifle), 1.6, true},
    {"shotgun reload", reloadOf(R::Shotgun), 2.05, true},
    {"sniper reload", reloadOf(R::Sniper), 2.1, true},
    {"clicks reload",
     [](std::uint32_t seed) {
       return ClipSynth::reload({2, 0.14f, 2500, seed});
     },
     0.22, true},
    {"footstep",
     [](std::uint32_t seed) {
       return ClipSynth::footstep({0.16f, 0.5f, seed});
     },
     0.16, true},
    {"step on sand",
     [](std::uint32_t seed) { return ClipSynth::step(ClipSynth::Ground::Sand, seed); }, 0.3, true},
    {"step on metal",
     [](std::uint32_t seed) { return ClipSynth::step(ClipSynth::Ground::Metal, seed); }, 0.45,
     true},
    {"strike on dust",
     [](std::uint32_t seed) { return ClipSynth::impact(ClipSynth::Struck::Dust, seed); }, 0.3,
     true},
    {"strike on metal",
     [](std::uint32_t seed) { return ClipSynth::impact(ClipSynth::Struck::Metal, seed); }, 0.6,
     true},
    {"strike on flesh",
     [](std::uint32_t seed) { return ClipSynth::impact(ClipSynth::Struck::Flesh, seed); }, 0.16,
     true},
    {"whoosh", [](std::uint32_t seed) { return ClipSynth::whoosh(seed); }, 0.35, true},
    {"beep", [](std::uint32_t) { return ClipSynth::beep(880, 0.15f); }, 0.15, false},
    {"ui click", [](std::uint32_t) { return ClipSynth::uiClick(); }, 0.045, false},
    {"button", [](std::uint32_t) { return ClipSynth::buttonClick(); }, 0.06, false},
    {"taunt",
     [](std::uint32_t seed) { return ClipSynth::voice(ClipSynth::VoiceParams::taunt(seed)); }, 0.51,
     true},
    {"alert",
     [](std::uint32_t seed) { return ClipSynth::voice(ClipSynth::VoiceParams::alert(seed)); }, 0.28,
     true},
    {"wind", [](std::uint32_t seed) { return ClipSynth::wind(8, seed); }, 8.0, true, Shape::Loop},
    {"menu music", [](std::uint32_t) { return ClipSynth::menuMusic(); }, 10.0, false, Shape::Loop},
};

TEST(ClipSynth, EverySoundIsAsLongAsItSaysUnclippedAndMeetsItsEndsWithoutAClick) {
  for (const Sound& s : kSounds) {
    SCOPED_TRACE(s.what);
    AudioClipPtr clip = s.make(1);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->sampleRate(), ClipSynth::kSampleRate);
    EXPECT_NEAR(clip->lengthSeconds(), s.lengthSeconds, 0.002);
    // Loud enough to be heard, never at full scale, where a player's speaker would clip it.
    EXPECT_GT(peakOf(*clip), 32767 * 4 / 10);
    // In whole numbers the peak must lie above 13106 and at or below 32111 of 32767.
    EXPECT_LE(peakOf(*clip), 32767 * 98 / 100);
    if (s.shape == Shape::Loop) {
      // Around the seam the wave moves no more than it does anywhere else.
      const double seam =
          std::abs(double(clip->sampleAt(clip->frameCount() - 1)) - double(clip->sampleAt(0)));
      // Four mean steps plus 50 units: a mean step of 100 allows a jump of 450. The fixed part
      // leaves some room for very smooth waves.
      EXPECT_LT(seam, 4 * meanStep(*clip) + 50);
    } else {
      // The first and last samples must be exactly 0, so the speaker does not jump when the clip
      // starts or stops. The fade is measured on the 10 ms that end 2 ms before the last sample;
      // -30 dB is about 3% of the loudest level.
      EXPECT_EQ(clip->sampleAt(0), 0);
      EXPECT_EQ(clip->sampleAt(clip->frameCount() - 1), 0);
      // Faded out, not cut off while still loud.
      EXPECT_LT(Envelope(*clip).dbAt(clip->lengthSeconds() - 0.012), -30);
    }
  }
}

TEST(ClipSynth, ATailRingsOnAndHasDiedAwayByTheLengthItStates) {
  for (const Sound& s : kSounds) {
    if (s.shape != Shape::Tail) continue;
    SCOPED_TRACE(s.what);
    AudioClipPtr clip = s.make(1);
    Envelope envelope(*clip);
    const double length = clip->lengthSeconds();
    // For the 0.9 s rifle this looks at 0.36 s, and the next check wants sound above -60 dB until
    // at least 0.675 s.
    EXPECT_GT(envelope.dbAt(0.4 * length), -50) << "still ringing at 40% of its length";
    EXPECT_GE(envelope.lastAbove(-60), 0.75 * length) << "the tail does not stop short";
    EXPECT_LE(envelope.lastAbove(-60), length);
  }
}

TEST(ClipSynth, TheFiveGunsOfTheShopEachSoundTheirOwn) {
  const Sound* guns[] = {&kSounds[0], &kSounds[1], &kSounds[2], &kSounds[3], &kSounds[4]};
  for (const Sound* a : guns)
    for (const Sound* b : guns) {
      if (a == b) continue;
      AudioClipPtr x = a->make(1), y = b->make(1);
      // The difference as a share of the larger value: 0.6 s against 0.5 s gives 0.1 / 0.6, about
      // 0.17.
      const double lengths = std::abs(x->lengthSeconds() - y->lengthSeconds()) /
                             std::max(x->lengthSeconds(), y->lengthSeconds());
      const double tones = std::abs(brightnessOf(*x) - brightnessOf(*y)) /
                           std::max(brightnessOf(*x), brightnessOf(*y));
      // Taking the larger of the two means that a clear difference in either length or tone is
      // enough.
      EXPECT_GT(std::max(lengths, tones), 0.1) << a->what << " and " << b->what << " sound alike";
    }
}

TEST(ClipSynth, TheSameParametersGiveTheSameSamplesAndAnotherSeedAnotherTake) {
  for (const Sound& s : kSounds) {
    // Makes the clip twice from scratch, so random state kept between calls would show up as a
    // difference.
    EXPECT_EQ(samplesOf(*s.make(3)), samplesOf(*s.make(3))) << s.what;
    // Sounds whose maker ignores the seed would be equal for 3 and 4, so they are left out here.
    if (s.noisy) {
      EXPECT_NE(samplesOf(*s.make(3)), samplesOf(*s.make(4))) << s.what;
    }
  }
}

TEST(ClipSynth, ABeepHasItsFrequencyAndPeak) {
  for (float hz : {440.0f, 1000.0f, 2500.0f}) {
    AudioClipPtr beep = ClipSynth::beep(hz, 0.5f, 0.5f);
    // A sine crosses from negative to non-negative once per cycle. At 440 Hz half a second holds
    // about 220 crossings, so missing one at an end shifts the result by 2 Hz, inside the 4.4 Hz
    // allowed.
    int rising = 0;
    for (std::size_t i = 1; i < beep->frameCount(); ++i)
      if (beep->sampleAt(i - 1) < 0 && beep->sampleAt(i) >= 0) ++rising;
    EXPECT_NEAR(rising / beep->lengthSeconds(), hz, hz * 0.01) << hz;
    // Half of full scale is 16383.5, and the peak may miss it by 40 units.
    EXPECT_NEAR(peakOf(*beep), 0.5 * 32767, 40) << hz;
  }
}

TEST(ClipSynth, BrightnessAndHardnessShapeTheTone) {
  // Both start from the same rifle preset with the same seed, so brightness is the only thing that
  // differs.
  auto muffled = ClipSynth::GunshotParams::rifle(), sharp = muffled;
  muffled.brightness = 0;
  sharp.brightness = 1;
  EXPECT_LT(brightnessOf(*ClipSynth::gunshot(muffled)), brightnessOf(*ClipSynth::gunshot(sharp)));
  // Only the second value changes, from 0 to 1; length and seed stay equal, so the noise is the
  // same take.
  EXPECT_LT(brightnessOf(*ClipSynth::footstep({0.16f, 0, 1})),
            brightnessOf(*ClipSynth::footstep({0.16f, 1, 1})));
}

TEST(ClipSynth, NonsenseParametersStillMakeAShortValidClip) {
  // NaN fails every ordered comparison, so it can slip through a simple range check and then has
  // no valid conversion to a sample count.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  ClipSynth::GunshotParams gun{nan, -1, inf, 7, nan, -3, 0};
  ClipSynth::ReloadParams reload{1000, 50, -1, 0};
  ClipSynth::VoiceParams voice{inf, -4, nan, 0, 0};
  const AudioClipPtr clips[] = {
      ClipSynth::gunshot(gun),      ClipSynth::footstep({1e9f, nan, 0}),
      ClipSynth::reload(reload),    ClipSynth::explosion({-1, nan, inf, 0}),
      ClipSynth::beep(nan, inf, 9), ClipSynth::voice(voice),
      ClipSynth::wind(nan, 0),      ClipSynth::wind(1e9f, 0),
  };
  // Says nothing about how the clips sound. Each must exist, hold at least one frame and stay
  // within kMaxLength, even when a billion seconds are asked for.
  for (const AudioClipPtr& clip : clips) {
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->frameCount(), 0u) << clip->name();
    EXPECT_LE(clip->lengthSeconds(), ClipSynth::kMaxLength) << clip->name();
  }
}

}  // namespace
