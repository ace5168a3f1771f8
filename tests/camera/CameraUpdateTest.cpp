// The camera's frame in first person: the pause guard, the follow smoothing, the level return,
// the camera toggle and the landing dip.
#include "CameraScene.h"

namespace outpost {
namespace {

class CameraUpdateTest : public testing::CameraFixture {
 protected:
  // Holds the walker's state as the test writes it.
  void freezeWalker() { rig.walker->setEnabled(false); }
  // The player leaves the ground (a jump) for half a second, then lands; returns the lowest
  // landing value and jump dip seen over the next half second.
  std::pair<float, float> landAt(float dt, bool aimed) {
    // Call freezeWalker() first, or the walker's own update could overwrite this flag.
    rig.walker->jumping = true;
    world.stepFrames(int(0.5f / dt), dt);
    rig.walker->jumping = false;
    // Aim is set together with the landing and stays set after the return.
    in->zoomHold = aimed;
    // Dips are negative, so a result of 0 means that none was seen.
    float lowest = 0, lowestDip = 0;
    for (int i = 0; i < int(0.5f / dt); ++i) {
      world.stepFrames(1, dt);
      lowest = std::min(lowest, cam->landValue);
      lowestDip = std::min(lowestDip, bob->jumpDip);
    }
    return {lowest, lowestDip};
  }
};

TEST_F(CameraUpdateTest, PauseFreezesTheCameraButTheDipStillReachesTheBob) {
  build();
  frames(4);  // inside the dip a scene starts with
  ASSERT_LT(cam->landValue, 0);
  const Vec3 placed = rig.camera->node().position();
  const float dip = cam->landValue;
  world.setTimeScale(0);
  // Moves the player 3 m away, so a camera that still followed would leave its place.
  rig.player->node().setPosition(rig.player->node().position() + Vec3{3, 0, 0});
  in->toggleCameraDown = in->toggleCameraHold = true;
  // Cleared so that the value checked below must have been written during the pause.
  bob->jumpDip = 0;
  frames(5);
  EXPECT_EQ(rig.camera->node().position(), placed);
  EXPECT_FALSE(cam->thirdPersonActive);  // no input is handled while paused
  EXPECT_FLOAT_EQ(cam->landValue, dip);
  // 0.3 is the share of the dip passed on without aiming.
  EXPECT_FLOAT_EQ(bob->jumpDip, dip * 0.3f);
}

TEST_F(CameraUpdateTest, TheViewLevelsFastDuringTheFirstSecondOfTheScene) {
  build();
  EXPECT_FLOAT_EQ(cam->returnSpeedAmt, 32);
  // Steps past the first second, after which the speed comes from the bob's own settings.
  runFor(1.1);
  EXPECT_FLOAT_EQ(cam->returnSpeedAmt, bob->rollReturnSpeed);
  cam->viewUnderwater = true;
  frames(1);
  EXPECT_FLOAT_EQ(cam->returnSpeedAmt, bob->rollReturnSpeedSwim);
}

TEST_F(CameraUpdateTest, AfterATeleportTheFollowPointJumpsAndTheDipIsHeldBack) {
  build();
  // Gives the follow smoothing time to reach its normal value, so the later 0 is a real change.
  runFor(1);
  ASSERT_NEAR(cam->lerpSpeedAmt, cam->camSmoothSpeed, 1e-6f);
  freezeWalker();
  rig.walker->jumping = true;  // unsettle, then land so that a dip runs
  runFor(0.5);
  rig.walker->jumping = false;
  // Stamping movingTime with the current time is what marks the move as a teleport; setting the
  // position alone does not.
  cam->movingTime = world.time().now;
  rig.player->node().setPosition({20, 1, 5});
  frames(3);
  EXPECT_EQ(cam->lerpSpeedAmt, 0);
  EXPECT_NEAR(distance(cam->tempLerpPos, rig.player->node().position()), 0, 1e-3f);
  // A negative gunDown shows that the landing dip is running, so the zero jumpDip means held back,
  // not absent.
  EXPECT_LT(cam->gunDown, 0);
  EXPECT_EQ(bob->jumpDip, 0);
  runFor(0.8);
  EXPECT_GT(cam->lerpSpeedAmt, 0);  // easing back toward the normal smoothing
}

TEST_F(CameraUpdateTest, RidingAnotherObjectMakesTheFollowAlmostRigid) {
  build();
  runFor(1);
  SceneObject& vehicle = world.createObject("Vehicle");
  rig.player->setParent(&vehicle);
  const float dt = world.time().dt;
  frames(1);
  // The smoothing time moves toward 0.01 by one dt a frame. At 40 frames per second that is 0.075,
  // 0.05, 0.025, then 0.01, where it stops; unparenting climbs back at the same rate.
  EXPECT_NEAR(cam->lerpSpeedAmt, 0.075f - dt, 1e-5f);
  runFor(0.5);
  EXPECT_FLOAT_EQ(cam->lerpSpeedAmt, 0.01f);
  rig.player->setParent(nullptr);
  frames(1);
  EXPECT_NEAR(cam->lerpSpeedAmt, 0.01f + dt, 1e-5f);
  runFor(0.5);
  EXPECT_FLOAT_EQ(cam->lerpSpeedAmt, cam->camSmoothSpeed);
}

TEST_F(CameraUpdateTest, LandingDipsByTheSameAmountAt60FramesPerSecond) {
  build();
  freezeWalker();
  // Lets the dip that a scene starts with finish, or it would mix with the landing measured next.
  runFor(1);
  auto [lowest, dip] = landAt(1 / 60.0f, false);
  // The dip falls at 1 per second for half of its 0.35 s, about 0.175. Frames of 1/60 s cannot hit
  // that point exactly, hence the tolerance.
  EXPECT_NEAR(lowest, -0.17f, 0.015f);
  EXPECT_NEAR(dip, -0.05f, 0.007f);
  EXPECT_EQ(cam->landValue, 0);  // done after its 0.35 s
  auto [aimedLowest, aimedDip] = landAt(1 / 60.0f, true);
  EXPECT_NEAR(aimedLowest, -0.17f, 0.015f);
  // Aiming leaves the dip itself unchanged but passes on a tenth of it instead of 0.3: 0.17
  // becomes 0.017.
  EXPECT_NEAR(aimedDip, -0.017f, 0.002f);
}

TEST_F(CameraUpdateTest, AFallShorterThanTheThresholdDoesNotDip) {
  build();
  freezeWalker();
  runFor(1);
  rig.walker->fallingDistance = 1.0f;
  runFor(0.5);
  rig.walker->fallingDistance = 0;
  // Three frames are well inside the 0.35 s of a dip, so one that had started would still show.
  frames(3);
  EXPECT_EQ(cam->landValue, 0);
}

TEST_F(CameraUpdateTest, APressInFirstPersonEntersThirdPersonAndItsReleaseNeverReturns) {
  build();
  in->toggleCameraDown = in->toggleCameraHold = true;
  frames(1);
  EXPECT_TRUE(cam->thirdPersonActive);
  // This release belongs to the press that entered third person, so it must not count as the tap
  // that returns.
  in->toggleCameraDown = in->toggleCameraHold = false;
  frames(1);
  EXPECT_FALSE(cam->tpSwitching);
  runFor(1);
  EXPECT_TRUE(cam->thirdPersonActive);
}

TEST_F(CameraUpdateTest, AReleaseWithinThirtyFramesStartsTheReturnEvenAfterLookAround) {
  build();
  enterThirdPerson();
  in->toggleCameraDown = in->toggleCameraHold = true;
  frames(1);
  in->toggleCameraDown = false;
  // Long enough to pass the 0.2 s that starts the look-around, yet short of the 0.75 s that 30
  // frames take, so both rules apply at once.
  runFor(0.3);
  EXPECT_TRUE(cam->rotating);  // held longer than 0.2 s
  in->toggleCameraHold = false;
  frames(1);
  EXPECT_TRUE(cam->tpSwitching);
  EXPECT_FALSE(cam->rotating);
}

TEST_F(CameraUpdateTest, AHoldLongerThanThirtyFramesOnlyLooksAround) {
  build();
  enterThirdPerson();
  tap(40);  // 30 frames at 40 fps are 0.75 s
  // One more frame after the release gives a return the chance to start before the check.
  frames(1);
  EXPECT_FALSE(cam->tpSwitching);
  EXPECT_TRUE(cam->thirdPersonActive);
}

TEST_F(CameraUpdateTest, TheToggleSettingsGateEnteringAndReturning) {
  build();
  cam->allowThirdPerson = false;
  tap();
  frames(1);
  EXPECT_FALSE(cam->thirdPersonActive);
  cam->allowThirdPerson = true;
  // Third person has to be entered while both settings allow it; the second half then tests the
  // return alone.
  enterThirdPerson();
  cam->allowFirstPerson = false;
  tap();
  frames(1);
  EXPECT_FALSE(cam->tpSwitching);
  EXPECT_TRUE(cam->thirdPersonActive);
}

TEST_F(CameraUpdateTest, SprintingAtNormalSpeedHasNoLookRoll) {
  build();
  freezeWalker();
  // Set by hand on the frozen walker, so the player sprints in state only and gains no speed.
  rig.walker->sprinting = true;
  frames(1);
  EXPECT_EQ(cam->lookRollAmt, 0);
  EXPECT_FLOAT_EQ(cam->rollAmt, bob->sprintStrafeRoll);
}

TEST_F(CameraUpdateTest, AShotKicksTheCameraThroughItsAnimation) {
  build();
  runFor(1);
  // The time stamp alone stands for the shot: no trigger is pulled and no input is read.
  pistol().lastFireTime = world.time().now;
  frames(2);
  EXPECT_LT(cam->CameraAnglesAnim.x, 0);
  runFor(0.5);
  // The kick must end at exactly zero, since a remainder would leave the view tilted.
  EXPECT_EQ(cam->CameraAnglesAnim, Vec3::zero());
}

}  // namespace
}  // namespace outpost
