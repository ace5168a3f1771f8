/*
 * Pins down the rotation conventions of Quat, angles in degrees, by turning sample vectors and
 * comparing where they end up.
 */
#include <gtest/gtest.h>

#include "platform/engine/core/Math.h"

using namespace outpost;

namespace {
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, EulerAppliesZThenXThenY) {
  Vec3 v{0.3f, -0.7f, 1.1f};
  // The arguments are the angles about x, y and z; in the product below the innermost factor, z,
  // acts first.
  Quat combined = Quat::euler(30, 45, 60);
  Vec3 stepwise = Quat::axisAngle(Vec3::up(), 45) *
                  (Quat::axisAngle(Vec3::right(), 30) * (Quat::axisAngle(Vec3::forward(), 60) * v));
  expectNear(combined * v, stepwise);
}

TEST(Math, PositivePitchLooksDownAndPositiveYawTurnsRight) {
  expectNear(Quat::euler(90, 0, 0) * Vec3::forward(), {0, -1, 0});
  expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), {1, 0, 0});
}

TEST(Math, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{10, 20, 30}, {350, 5, 0}, {0, 270, 45}, {80, 120, 10}};
  for (Vec3 e : cases) {
    Vec3 back = Quat::euler(e).eulerAngles();
    // The recovered angles may differ from e and still mean the same turn, so rotated vectors are
    // compared instead.
    expectNear(Quat::euler(back) * Vec3{0.2f, 0.5f, 1}, Quat::euler(e) * Vec3{0.2f, 0.5f, 1});
  }
}

TEST(Math, LookRotationPointsForwardAtTarget) {
  Vec3 dir = Vec3{1, 2, -3}.normalized();
  expectNear(Quat::lookRotation(dir) * Vec3::forward(), dir);
}
