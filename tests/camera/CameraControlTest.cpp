// The camera's start-up, its angle clamp and the line-of-sight correction.
#include "CameraScene.h"
#include "platform/engine/core/Smoothing.h"
#include "platform/engine/core/TypeRegistry.h"

namespace outpost {
namespace {

using testing::CameraFixture;

TEST(ClampAngleTest, WrapsKeepingTheSignThenClamps) {
  struct Case {
    float angle, min, max, expected;
  };
  const Case cases[] = {
      {370, -25, 85, 10},  {-370, -360, 360, -10}, {100, -25, 85, 85},
      {-30, -25, 85, -25}, {720, -360, 360, 0},    {-720, -360, 360, 0},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(CameraControl::ClampAngle(c.angle, c.min, c.max), c.expected)
        << c.angle << " in [" << c.min << ", " << c.max << "]";
}

TEST(SmoothingTest, SmoothDampEasesWithoutPassingTheTarget) {
  float v = 0;
  float x = 0;
  for (int i = 0; i < 200; ++i) {
    x = smoothDamp(x, 1, v, 0.1f, kUnboundedSpeed, 0.025f);
    ASSERT_LE(x, 1.0f);
  }
  EXPECT_NEAR(x, 1, 1e-4f);
  // One step of the published polynomial: omega 20, x 0.5, temp -0.5.
  v = 0;
  const float e = 1 / (1 + 0.5f + 0.48f * 0.25f + 0.235f * 0.125f);
  EXPECT_NEAR(smoothDamp(0, 1, v, 0.1f, kUnboundedSpeed, 0.025f), 1 - 1.5f * e, 1e-6f);
  // A bounded speed limits the change to maxSpeed x smoothTime.
  v = 0;
  const float bounded = smoothDamp(0, 100, v, 0.1f, 1, 0.025f);
  EXPECT_GT(bounded, 0);
  EXPECT_LT(bounded, 0.1f);
  EXPECT_FLOAT_EQ(moveTowards(0.075f, 0.01f, 0.025f), 0.05f);
  EXPECT_FLOAT_EQ(moveTowards(0.02f, 0.01f, 0.025f), 0.01f);
  EXPECT_FLOAT_EQ(lerp(2.0f, 4.0f, 1.5f), 4.0f);
}

class CameraControlTest : public CameraFixture {};

TEST_F(CameraControlTest, StartsWithItsDefaultsAndFindsTheWeaponFromTheVitals) {
  build();
  EXPECT_EQ(cam->weaponObj.get(), rig.weapons);
  EXPECT_EQ(cam->offsetAmt, cam->offset);
  EXPECT_FALSE(cam->thirdPersonActive);
  EXPECT_FLOAT_EQ(cam->landTime, 0.35f);
  EXPECT_FLOAT_EQ(cam->minZoom, 1.45f);
  EXPECT_EQ(CameraContract::find(world), cam);
  // Private state is visible to the console but cannot be written there.
  const TypeInfo* type = TypeRegistry::get().find("CameraControl");
  ASSERT_NE(type, nullptr);
  ASSERT_NE(type->field("landValue"), nullptr);
  EXPECT_TRUE(type->field("landValue")->readOnly);
  ASSERT_NE(type->field("tpPressTime"), nullptr);
  EXPECT_FALSE(type->field("tpPressTime")->readOnly);
  ASSERT_NE(type->field("thirdPersonActive"), nullptr);  // from the kit's contract
}

TEST_F(CameraControlTest, ASceneThatStartsInThirdPersonSetsUpTheOrbitOnItsFirstFrame) {
  build(true);
  EXPECT_TRUE(cam->tpState);
  EXPECT_FLOAT_EQ(cam->zoomDistance, 6.5f);
}

TEST_F(CameraControlTest, LineOfSightIgnoresUsableAndUnmarkedObstacles) {
  build();
  cam->zoomDistance = 6.5f;
  const Vec3 from{40, 2, 0};
  // The cast touches the wall when the sphere's edge reaches it: 2 m of travel.
  struct Case {
    const char* tag;
    float expected;
  };
  const Case cases[] = {{"", -5.0f}, {"Usable", 0}, {"NoHitMark", 0}};
  for (const Case& c : cases) {
    BoxCollider& wall = obstacle(from + Vec3{0, 0, 2 + 0.3f + 0.5f}, {4, 4, 1}, c.tag);
    EXPECT_NEAR(cam->AdjustLineOfSight(from, {0, 0, 1}), c.expected, 0.02f) << c.tag;
    wall.object().destroy();
    frames(1);
  }
  EXPECT_EQ(cam->AdjustLineOfSight(from, {0, 0, 1}), 0);
  // Layers outside the clip mask never block the view.
  BoxCollider& glass = box("Glass", from + Vec3{0, 0, 2.8f}, {4, 4, 1});
  physics.syncTransforms();
  EXPECT_EQ(cam->AdjustLineOfSight(from, {0, 0, 1}), 0);
  (void)glass;
}

}  // namespace
}  // namespace outpost
