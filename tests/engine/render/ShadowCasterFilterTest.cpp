/*
 * Hands ShadowCasterFilter boxes with known bounds and checks which ones it keeps for a given eye,
 * sun and ground level. The choice turns on where a box's shadow can fall and on its size, so the
 * cases pair boxes that differ in just one such respect. A separate test checks the step before
 * that, where place turns a model matrix and local bounds into the world bounds that choose works
 * on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/render/ShadowCasterFilter.h"

using namespace outpost;

namespace {

ShadowCasterFilter::Caster box(Vec3 low, Vec3 high) {
  // The radius is half the box's diagonal: a 2 x 2 x 1 box gives the length of (1, 1, 0.5), which
  // is 1.5.
  return {low, high, ((high - low) * 0.5f).length()};
}

// Standing on flat ground at the origin, shadows showing out to 40 m, a 10 cm texel.
ShadowCasterFilter::Scene scene(Vec3 sunDirection) {
  return {{0, 1.7f, 0}, sunDirection, 40, 0, 0.1f};
}

}  // namespace

TEST(ShadowCasterFilter, LeavesOutOnlyCastersWhoseShadowCannotShow) {
  // Both directions move a shadow one metre along x for each metre it drops. The 60 m tower at x =
  // -80 therefore reaches x = -20, z = 30 under the first, about 36 m from the camera and inside
  // the 40 m range, but x = -140 under the second.
  const Vec3 sunTowardsPlusX{1, -1, 0.5f}, sunTowardsMinusX{-1, -1, 0.5f};
  struct Case {
    const char* what;
    ShadowCasterFilter::Caster caster;
    Vec3 sun;
    bool kept;
  };
  const Case cases[] = {
      {"a wall beside the camera", box({-0.2f, 0, -3}, {0.2f, 3, 3}), sunTowardsPlusX, true},
      {"the base's long wall, its middle far off but its length near",
       box({-60.5f, 0, 49.5f}, {60.5f, 4, 50.5f}), sunTowardsPlusX, true},
      {"a sandbag on the ground", box({2, 0, 2}, {3, 0.5f, 2.4f}), sunTowardsPlusX, true},
      {"a wide floor up on posts", box({-30, 3, -30}, {30, 3.2f, 30}), sunTowardsPlusX, true},
      {"a plank on the ground, too narrow for its thickness to count as flat",
       box({10, 0, 10}, {12, 0.04f, 10.2f}), sunTowardsPlusX, true},
      {"a road lying on the ground", box({-60, 0, -3}, {60, 0.02f, 3}), sunTowardsPlusX, false},
      {"the ground slab itself", box({-100, -1, -100}, {100, 0, 100}), sunTowardsPlusX, false},
      {"a speck smaller than a texel", box({1, 1, 1}, {1.05f, 1.05f, 1.05f}), sunTowardsPlusX,
       false},
      {"a soldier 70 m off, his shadow falling further away", box({70, 0, 0}, {70.6f, 1.8f, 0.4f}),
       sunTowardsPlusX, false},
      {"a far tower whose long shadow reaches towards the camera", box({-81, 0, -1}, {-79, 60, 1}),
       sunTowardsPlusX, true},
      {"the same tower with its shadow falling away", box({-81, 0, -1}, {-79, 60, 1}),
       sunTowardsMinusX, false},
  };
  for (const Case& c : cases) {
    std::vector<bool> keep;
    ShadowCasterFilter::choose({c.caster}, scene(c.sun), keep);
    ASSERT_EQ(keep.size(), 1u) << c.what;
    EXPECT_EQ(keep[0], c.kept) << c.what;
  }
}

TEST(ShadowCasterFilter, ASoldierOnTheLowestLevelStillShadesHimself) {
  ShadowCasterFilter::Scene onTheSoldier = scene({1, -1, 0.5f});
  onTheSoldier.level = 1.8f;  // nothing lower to fall onto than his own top
  std::vector<bool> keep;
  ShadowCasterFilter::choose({box({2, 0, 2}, {2.6f, 1.8f, 2.4f})}, onTheSoldier, keep);
  ASSERT_EQ(keep.size(), 1u);
  EXPECT_TRUE(keep[0]);
}

TEST(ShadowCasterFilter, PlacedBoxesFollowTheirTurnScaleAndPosition) {
  // A 2 x 1 x 2 box turned 45 degrees about y spans 2 * sqrt(2) along x and z.
  const Mat4 model = Mat4::trs({5, 0.5f, -3}, Quat::euler(0, 45, 0), {2, 1, 2});
  const ShadowCasterFilter::Caster c =
      ShadowCasterFilter::place(model, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1.5f);
  // Half of 2 * sqrt(2), about 1.414, so x runs from 3.586 to 6.414. The turn is about y, so the
  // height stays 0.5 either side of 0.5.
  const float half = std::sqrt(2.0f);
  EXPECT_NEAR(c.low.x, 5 - half, 1e-4f);
  EXPECT_NEAR(c.high.x, 5 + half, 1e-4f);
  EXPECT_NEAR(c.low.y, 0, 1e-4f);
  EXPECT_NEAR(c.high.y, 1, 1e-4f);
  EXPECT_NEAR(c.low.z, -3 - half, 1e-4f);
  EXPECT_NEAR(c.high.z, -3 + half, 1e-4f);
  EXPECT_FLOAT_EQ(c.radius, 1.5f);
}
