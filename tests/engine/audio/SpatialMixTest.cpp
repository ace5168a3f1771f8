/*
 * Checks how a voice's settings and the listener's pose turn into gain, direction and pitch. The
 * tests are tables of cases with hand-worked results, run through the distance curve alone or
 * through the whole mix. No audio output is opened, so expected values can be compared within
 * small rounding tolerances.
 */
#include <gtest/gtest.h>

#include "platform/engine/audio/SpatialMix.h"

using namespace outpost;

namespace {

TEST(SpatialMix, RolloffFallsFromMinToMaxDistance) {
  struct Case {
    Rolloff rolloff;
    float distance, expected;
  };
  // With min 1 and max 11, the linear curve at 6 gives (11 - 6) / (11 - 1) = 0.5, and the
  // logarithmic one gives min / distance, so 1 / 2 at 2. Closer than min, the gain stays 1.
  const Case cases[] = {
      {Rolloff::Linear, 0.5f, 1},
      {Rolloff::Linear, 1, 1},
      {Rolloff::Linear, 6, 0.5f},
      {Rolloff::Linear, 11, 0},
      {Rolloff::Linear, 40, 0},
      {Rolloff::Logarithmic, 1, 1},
      {Rolloff::Logarithmic, 2, 0.5f},
      {Rolloff::Logarithmic, 10, 0.1f},
      // Past max the logarithmic curve holds its level there.
      {Rolloff::Logarithmic, 11, 1 / 11.0f},
      {Rolloff::Logarithmic, 500, 1 / 11.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(SpatialMix::rolloffGain(c.rolloff, c.distance, 1, 11), c.expected, 1e-6f)
        << (c.rolloff == Rolloff::Linear ? "linear" : "log") << " at " << c.distance;
}

TEST(SpatialMix, SpatialBlendMovesFrom2DTo3D) {
  SoundVoiceSettings v;
  v.volume = 0.8f;
  v.rolloff = Rolloff::Linear;
  v.maxDistance = 11;
  v.position = {0, 0, 40};  // past max: silent in 3D
  // The 3D gain is 0 here, so only the 2D share is left: at blend 0.5 that is 0.8 * 0.5 = 0.4.
  for (auto [blend, gain] : {std::pair{0.0f, 0.8f}, {0.5f, 0.4f}, {1.0f, 0.0f}}) {
    v.spatialBlend = blend;
    SpatialMix mix = SpatialMix::of(v, {});
    EXPECT_NEAR(mix.gain, gain, 1e-6f) << "blend " << blend;
    EXPECT_EQ(mix.spatial, blend);
  }
}

TEST(SpatialMix, DirectionIsSeenFromTheListener) {
  struct Case {
    const char* what;
    ListenerPose listener;
    Vec3 voice, direction;
  };
  const Quat facingRight = Quat::euler(0, 90, 0);  // looks down world +x
  // Directions are unit vectors in the listener's own axes: x right, y up, z ahead. A voice at x =
  // 8 heard from x = 10 is 2 to the left, hence -1. At the ears there is no direction, and the
  // result must be zero rather than a division by zero length.
  const Case cases[] = {
      {"ahead", {}, {0, 0, 5}, {0, 0, 1}},
      {"right", {}, {3, 0, 0}, {1, 0, 0}},
      {"above", {}, {0, 2, 0}, {0, 1, 0}},
      {"ahead of a turned listener", {{}, facingRight, {}}, {7, 0, 0}, {0, 0, 1}},
      {"right of a turned listener", {{}, facingRight, {}}, {0, 0, -7}, {1, 0, 0}},
      {"left of a moved listener", {{10, 0, 10}, {}, {}}, {8, 0, 10}, {-1, 0, 0}},
      {"at the ears", {{1, 1, 1}, {}, {}}, {1, 1, 1}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SoundVoiceSettings v;
    v.spatialBlend = 1;
    v.position = c.voice;
    Vec3 d = SpatialMix::of(v, c.listener).direction;
    EXPECT_NEAR(d.x, c.direction.x, 1e-5f) << c.what;
    EXPECT_NEAR(d.y, c.direction.y, 1e-5f) << c.what;
    EXPECT_NEAR(d.z, c.direction.z, 1e-5f) << c.what;
  }
}

TEST(SpatialMix, DopplerRaisesApproachingAndLowersRecedingSounds) {
  const float c = SpatialMix::kSpeedOfSound;
  struct Case {
    const char* what;
    Vec3 voiceVelocity, listenerVelocity;
    float level, blend, shift;
  };
  // The voice sits at +x, so moving toward -x approaches the listener. A voice's speed divides, 1
  // / (1 - 0.1), while the listener's multiplies, 1 + 0.1. Level 2 doubles the speed before
  // dividing, giving 1 / 1.2. Faster than sound the divisor would turn negative, which is where
  // the cap matters.
  const Case cases[] = {
      {"voice coming", {-0.1f * c, 0, 0}, {}, 1, 1, 1 / 0.9f},
      {"voice going", {0.1f * c, 0, 0}, {}, 1, 1, 1 / 1.1f},
      {"listener coming", {}, {0.1f * c, 0, 0}, 1, 1, 1.1f},
      {"listener going", {}, {-0.1f * c, 0, 0}, 1, 1, 0.9f},
      {"passing sideways", {0, 0, 30}, {}, 1, 1, 1},
      {"level 2 doubles the effect", {0.1f * c, 0, 0}, {}, 2, 1, 1 / 1.2f},
      {"level 0", {-0.1f * c, 0, 0}, {}, 0, 1, 1},
      {"2D voice", {-0.1f * c, 0, 0}, {}, 1, 0, 1},
      {"a teleport is capped", {-100 * c, 0, 0}, {}, 1, 1, SpatialMix::kMaxDopplerShift},
  };
  for (const Case& k : cases) {
    SoundVoiceSettings v;
    v.position = {10, 0, 0};
    v.velocity = k.voiceVelocity;
    v.dopplerLevel = k.level;
    v.spatialBlend = k.blend;
    // A pitch other than 1 shows that the shift multiplies the voice's own pitch: 1.5 * 1.1 = 1.65
    // for an approaching listener.
    v.pitch = 1.5f;
    ListenerPose listener{{}, {}, k.listenerVelocity};
    EXPECT_NEAR(SpatialMix::of(v, listener).pitch, 1.5f * k.shift, 1e-4f) << k.what;
  }
}

}  // namespace
