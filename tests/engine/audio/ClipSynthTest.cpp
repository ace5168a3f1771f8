/*
 * Checks synthesized sound clips by measuring their samples. A table pairs each sound with a
 * function that makes it from a seed, the length it should have and whether the seed matters; two
 * tests walk that table, one for length, level and silent ends, one for repeatability. The
 * remaining tests call the generators directly for tone pitch, tone colour and out-of-range
 * parameters. Small helpers reduce a clip to a sample vector, a peak or a brightness figure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/engine/audio/ClipSynth.h"

using namespace outpost;

namespace {

// A vector compares element by element, so two clips can be checked for equality by content rather
// than by pointer.
std::vector<std::int16_t> samplesOf(const AudioClip& clip) {
  return {clip.samples().begin(), clip.samples().end()};
}
int peakOf(const AudioClip& clip) {
  int peak = 0;
  // Works in int because the magnitude of -32768 does not fit in 16 bits.
  for (std::int16_t s : clip.samples()) peak = std::max(peak, std::abs(int(s)));
  return peak;
}
// Mean step between samples over the RMS level: more high frequencies, a higher number.
double brightnessOf(const AudioClip& clip) {
  double steps = 0, energy = 0;
  auto s = clip.samples();
  for (std::size_t i = 1; i < s.size(); ++i) {
    steps += std::abs(double(s[i]) - double(s[i - 1]));
    energy += double(s[i]) * s[i];
  }
  // Dividing by the RMS cancels loudness: 0, 100, 0, -100 gives 75 / 70.7, about 1.06, and
  // doubling the samples leaves that unchanged. The clip needs a non-zero sample after its first,
  // or this is 0 / 0.
  return (steps / double(s.size())) / std::sqrt(energy / double(s.size()));
}

struct Sound {
  const char* what;
  std::function<AudioClipPtr(std::uint32_t seed)> make;
  double lengthSeconds;
  bool noisy;  // takes a seed that changes it
};

// Lengths are written out by hand, so changing a preset's length by more than the 2 ms tolerance
// means changing its row too.
const Sound kSounds[] = {
    {"pistol",
     [](std::uint32_t seed) {
       auto p = ClipSynth::GunshotParams::pistol();
       p.seed = seed;
       return ClipSynth::gunshot(p);
     },
     0.32, true},
    {"rifle",
     [](std::uint32_t seed) {
       auto p = ClipSynth::GunshotParams::rifle();
       p.seed = seed;
       return ClipSynth::gunshot(p);
     },
     0.5, true},
    {"shotgun",
     [](std::uint32_t seed) {
       auto p = ClipSynth::GunshotParams::shotgun();
       p.seed = seed;
       return ClipSynth::gunshot(p);
     },
     0.65, true},
    {"sniper",
     [](std::uint32_t seed) {
       auto p = ClipSynth::GunshotParams::sniper();
       p.seed = seed;
       return ClipSynth::gunshot(p);
     },
     1.0, true},
    {"footstep",
     [](std::uint32_t seed) {
       return ClipSynth::footstep({0.16f, 0.5f, seed});
     },
     0.16, true},
    {"reload",
     [](std::uint32_t seed) {
       return ClipSynth::reload({2, 0.14f, 2500, seed});
     },
     0.22, true},
    {"explosion",
     [](std::uint32_t seed) {
       return ClipSynth::explosion({2.0f, 0.45f, 42, seed});
     },
     2.0, true},
    {"beep", [](std::uint32_t) { return ClipSynth::beep(880, 0.15f); }, 0.15, false},
    {"ui click", [](std::uint32_t) { return ClipSynth::uiClick(); }, 0.03, false},
    {"taunt",
     [](std::uint32_t seed) { return ClipSynth::voice(ClipSynth::VoiceParams::taunt(seed)); }, 0.51,
     true},
    {"alert",
     [](std::uint32_t seed) { return ClipSynth::voice(ClipSynth::VoiceParams::alert(seed)); }, 0.28,
     true},
};

TEST(ClipSynth, EverySoundIsAudibleAsLongAsAskedAndStartsAndEndsWithoutAClick) {
  for (const Sound& s : kSounds) {
    AudioClipPtr clip = s.make(1);
    // An assertion that ends the test, since the lines below dereference the clip.
    ASSERT_NE(clip, nullptr) << s.what;
    EXPECT_EQ(clip->channels(), 1) << s.what;
    EXPECT_EQ(clip->sampleRate(), ClipSynth::kSampleRate) << s.what;
    EXPECT_NEAR(clip->lengthSeconds(), s.lengthSeconds, 0.002) << s.what;
    // Integer division: the peak has to exceed 16383, about half of full scale.
    EXPECT_GT(peakOf(*clip), 32767 / 2) << s.what;
    // A first or last sample away from zero would be a jump from or to silence, heard as a click.
    EXPECT_EQ(clip->sampleAt(0), 0) << s.what;
    EXPECT_EQ(clip->sampleAt(clip->frameCount() - 1), 0) << s.what;
  }
}

TEST(ClipSynth, TheSameParametersGiveTheSameSamplesAndAnotherSeedAnotherTake) {
  for (const Sound& s : kSounds) {
    // Two separate calls with one seed must agree, so a generator may not carry random state over
    // from call to call.
    EXPECT_EQ(samplesOf(*s.make(3)), samplesOf(*s.make(3))) << s.what;
    if (s.noisy) {
      EXPECT_NE(samplesOf(*s.make(3)), samplesOf(*s.make(4))) << s.what;
    }
  }
}

TEST(ClipSynth, ABeepHasItsFrequencyAndPeak) {
  for (float hz : {440.0f, 1000.0f, 2500.0f}) {
    AudioClipPtr beep = ClipSynth::beep(hz, 0.5f, 0.5f);
    // A sine rises through zero once per cycle, so 1000 Hz over 0.5 s gives about 500 crossings,
    // and 500 / 0.5 s is 1000 again. The 1% tolerance leaves room for the partial cycles at the
    // ends.
    int rising = 0;
    for (std::size_t i = 1; i < beep->frameCount(); ++i)
      if (beep->sampleAt(i - 1) < 0 && beep->sampleAt(i) >= 0) ++rising;
    EXPECT_NEAR(rising / beep->lengthSeconds(), hz, hz * 0.01) << hz;
    EXPECT_NEAR(peakOf(*beep), 0.5 * 32767, 40) << hz;
  }
}

TEST(ClipSynth, BrightnessAndHardnessShapeTheTone) {
  // Both start from one preset, seed included, so brightness is the only difference between the
  // two shots.
  auto muffled = ClipSynth::GunshotParams::rifle(), sharp = muffled;
  muffled.brightness = 0;
  sharp.brightness = 1;
  EXPECT_LT(brightnessOf(*ClipSynth::gunshot(muffled)), brightnessOf(*ClipSynth::gunshot(sharp)));
  EXPECT_LT(brightnessOf(*ClipSynth::footstep({0.16f, 0, 1})),
            brightnessOf(*ClipSynth::footstep({0.16f, 1, 1})));
}

TEST(ClipSynth, NonsenseParametersStillMakeAShortValidClip) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Lengths asked for in this test include negative, infinite and a billion seconds; each must
  // come back as at least one frame and at most kMaxLength.
  ClipSynth::GunshotParams gun{nan, -1, inf, 7, nan, -3, 0};
  ClipSynth::ReloadParams reload{1000, 50, -1, 0};
  ClipSynth::VoiceParams voice{inf, -4, nan, 0, 0};
  const AudioClipPtr clips[] = {
      ClipSynth::gunshot(gun),      ClipSynth::footstep({1e9f, nan, 0}),
      ClipSynth::reload(reload),    ClipSynth::explosion({-1, nan, inf, 0}),
      ClipSynth::beep(nan, inf, 9), ClipSynth::voice(voice),
  };
  for (const AudioClipPtr& clip : clips) {
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->frameCount(), 0u) << clip->name();
    EXPECT_LE(clip->lengthSeconds(), ClipSynth::kMaxLength) << clip->name();
  }
}

}  // namespace
