// The third-person orbit: entry distances, zooming, the line of sight and the return.
#include "CameraScene.h"
#include "platform/engine/input/InputBindings.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/kit/BodyModel.h"

namespace outpost {
namespace {

class ThirdPersonOrbitTest : public testing::CameraFixture {};

TEST_F(ThirdPersonOrbitTest, EntryStartsCloserWhenSprintingAndEasesOutToTheZoom) {
  for (bool sprinting : {false, true}) {
    build();
    rig.walker->setEnabled(false);
    rig.walker->sprinting = sprinting;
    // Worked through for an sdt of 1/60: the easing covers sdt * 9 = 0.15 of the remaining
    // distance, so a standing entry ends its first frame at 0.45 + 6.05 * 0.15 = 1.3575 and a
    // sprinting one at 0.30 + 6.2 * 0.15 = 1.23.
    const float start = sprinting ? 0.30f : 0.45f;
    // Down and hold together for a single frame make one press. The first easing step is already
    // taken in that frame, so the check below expects a distance past the start value.
    in->toggleCameraDown = in->toggleCameraHold = true;
    frames(1);  // the press enters at once
    in->toggleCameraDown = in->toggleCameraHold = false;
    const float sdt = world.time().sdt;
    EXPECT_NEAR(cam->smoothedDistance, start + (6.5f - start) * sdt * 9, 1e-4f) << sprinting;
    EXPECT_FLOAT_EQ(cam->zoomDistance, 6.5f);
    EXPECT_FALSE(rig.weapons->getComponent<WeaponSway>()->enabled());
    runFor(2);
    EXPECT_NEAR(cam->smoothedDistance, 6.5f, 0.01f);
    // The next pass builds another rig in the same world, so this one is removed and a frame run
    // before build() is called again.
    rig.player->destroy();
    rig.pivot->destroy();
    frames(1);
  }
}

TEST_F(ThirdPersonOrbitTest, ScrollZoomsOnlyWhileTheToggleIsHeld) {
  EngineInput& input = InputSystem::install(world);
  build();
  enterThirdPerson();
  input.setAxis(kAxisScrollWheel, 0.1f);
  frames(5);
  // Without the toggle held, five frames of scroll leave the zoom at its entry value.
  EXPECT_FLOAT_EQ(cam->zoomDistance, 6.5f);
  in->toggleCameraDown = in->toggleCameraHold = true;
  frames(1);
  // Down lasts one frame while hold stays set, which is how a key kept pressed looks to the
  // camera.
  in->toggleCameraDown = false;
  runFor(0.25);  // look-around begins after 0.2 s
  ASSERT_TRUE(cam->rotating);
  const float before = cam->zoomDistance;
  EXPECT_LT(before, 6.5f);
  frames(1);
  // One frame of 0.1 on the axis takes 0.5 off the zoom, a factor of 5, and positive scroll brings
  // the camera nearer.
  EXPECT_NEAR(cam->zoomDistance, before - 0.5f, 1e-4f);
  runFor(1);
  EXPECT_FLOAT_EQ(cam->zoomDistance, cam->minZoom);
  input.setAxis(kAxisScrollWheel, -1);
  frames(3);
  EXPECT_FLOAT_EQ(cam->zoomDistance, cam->maxZoom);
  in->toggleCameraHold = false;
  runFor(1);  // a long hold: no return
  input.setAxis(kAxisScrollWheel, 1);
  frames(3);
  // Had the release counted as a tap, the return would have set the zoom to 0; had the scroll
  // still worked, it would have dropped below maxZoom.
  EXPECT_FLOAT_EQ(cam->zoomDistance, cam->maxZoom);
}

TEST_F(ThirdPersonOrbitTest, AimingPullsInOnceTheWeaponIsReadyAndReleasingRestores) {
  build();
  enterThirdPerson();
  rig.inventory->lastSwitchTime = world.time().now;  // just raised
  in->zoomHold = true;
  frames(2);
  EXPECT_TRUE(cam->zoomState);
  EXPECT_FLOAT_EQ(cam->zoomDistance, 6.5f);  // not ready for 0.35 s
  runFor(0.5);
  EXPECT_FLOAT_EQ(cam->zoomDistance, cam->minZoom);
  in->zoomHold = false;
  frames(2);
  EXPECT_FALSE(cam->zoomState);
  // Ending the aim brings back the zoom from before it, not the closest one.
  EXPECT_FLOAT_EQ(cam->zoomDistance, 6.5f);
  // A gun with a melee swing delay keeps its distance while aimed.
  pistol().meleeSwingDelay = 0.2f;
  // Half a second outlasts the 0.35 s readiness wait, so the unchanged distance comes from the
  // melee delay alone.
  in->zoomHold = true;
  runFor(0.5);
  EXPECT_FLOAT_EQ(cam->zoomDistance, 6.5f);
}

TEST_F(ThirdPersonOrbitTest, OnlyUntaggedObstaclesPullTheCameraIn) {
  for (const char* tag : {"Usable", "NoHitMark", ""}) {
    build();
    enterThirdPerson();
    // A wall right behind the player, between it and the camera.
    const Vec3 back = rig.pivot->node().forward() * -1.0f;
    BoxCollider& wall =
        obstacle(rig.player->node().position() + back * 2.5f + Vec3{0, 1, 0}, {8, 6, 0.5f}, tag);
    runFor(1);
    if (*tag) {
      EXPECT_EQ(cam->currentDistance, 0) << tag;
    } else {
      // currentDistance is 0 with a clear view and negative when pulled in. The wall stands 2.5
      // behind the player on an orbit of 6.5, about 4 too near, so a pull of more than 3 is
      // expected.
      EXPECT_LT(cam->currentDistance, -3) << "untagged";
      EXPECT_LT(distance(rig.pivot->node().position(), rig.player->node().position()), 2.6f);
    }
    wall.object().destroy();
    rig.player->destroy();
    rig.pivot->destroy();
    frames(1);
  }
}

TEST_F(ThirdPersonOrbitTest, TheReturnEndsBelowTheThresholdAndStampsTheBodyModel) {
  build();
  SceneObject& body = world.createObject("BodyModel");
  auto* model = body.addComponent<BodyModel>();
  enterThirdPerson();
  ASSERT_EQ(cam->bodyModel.get(), model);
  tap();
  ASSERT_TRUE(cam->tpSwitching);
  float last = cam->smoothedDistance;
  // The time limit turns a return that never ends into a failed assertion instead of a hang. Since
  // last is taken before each frame, it ends up holding the distance from just before the final
  // one.
  while (cam->thirdPersonActive && world.time().now < 30) {
    last = cam->smoothedDistance;
    frames(1);
  }
  ASSERT_FALSE(cam->thirdPersonActive);
  EXPECT_GE(last, 0.85f);  // the frame before the end was still above 0.65 + 0.2
  EXPECT_EQ(cam->smoothedDistance, 0);
  EXPECT_EQ(cam->zoomDistance, 0);
  EXPECT_EQ(cam->currentDistance, 0);
  // No frame has run since the return ended, so the stamp must equal the current time exactly.
  EXPECT_DOUBLE_EQ(model->switchTime, world.time().now);
  frames(1);  // the first first-person frame hands the view back
  EXPECT_FALSE(cam->tpState);
  EXPECT_TRUE(rig.weapons->getComponent<WeaponSway>()->enabled());
  EXPECT_FALSE(rig.look->thirdPerson);
}

TEST_F(ThirdPersonOrbitTest, FiringOrConstantLookingKeepsTheFollowWhileStanding) {
  build();
  enterThirdPerson();
  EXPECT_TRUE(rig.look->idleOrbit);  // standing still: look-around
  // A shot released just now suspends look-around although the player stands still; 0.2 s later it
  // is back.
  pistol().fireReleaseTime = world.time().now;
  frames(1);
  EXPECT_FALSE(rig.look->idleOrbit);
  runFor(0.2);
  EXPECT_TRUE(rig.look->idleOrbit);
  cam->constantLooking = true;
  frames(1);
  EXPECT_FALSE(rig.look->idleOrbit);
}

}  // namespace
}  // namespace outpost

namespace outpost {
namespace {

class ScopeSuspensionTest : public testing::CameraFixture {};

TEST_F(ScopeSuspensionTest, AScopedAimDropsToFirstPersonUntilTheAimEnds) {
  build();
  enterThirdPerson();
  pistol().fpZoomInThirdPerson = true;
  in->zoomHold = true;
  // The first frame suspends third person and the second, already in first person, clears tpState.
  // One frame would be too few for all three checks.
  frames(2);
  EXPECT_TRUE(cam->tpScopeState);
  EXPECT_FALSE(cam->thirdPersonActive);
  EXPECT_FALSE(cam->tpState);  // the first first-person frame cleaned up
  in->zoomHold = false;
  frames(2);
  EXPECT_FALSE(cam->tpScopeState);
  EXPECT_TRUE(cam->thirdPersonActive);
  EXPECT_TRUE(cam->tpState);  // set up again on the way back
}

}  // namespace
}  // namespace outpost
