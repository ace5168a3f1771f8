// The player driven through the engine's input: walking, sprinting, crouching, jumping, leaning,
// looking, and the use control.
#include "KitScene.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/physics/CharacterBody.h"
#include "platform/kit/HealthPickup.h"
#include "platform/kit/InputState.h"
#include "platform/kit/LookController.h"
#include "platform/kit/PlayerUse.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/PlayerWalker.h"

namespace outpost {
namespace {

// Drives the player as the game does, by pressing actions and moving axes on the installed input
// system, and reads the result from the walker, the look controller and the scene. Input takes
// effect when frames run, so each press is followed by some, and a release needs its own before
// the next step. The constructor lets the player settle on the floor first. Tests of use call
// PlayerUse directly instead, and bring physics up to date by hand after moving things.
class PlayerControlTest : public testing::KitFixture {
 protected:
  PlayerControlTest() : input(InputSystem::install(world)), rig(player()) { runFor(0.25); }
  // Walks for half a second to get up to speed, then measures over exactly one second, so the
  // distance covered equals the speed. The last quarter second lets the player stop before the
  // next measurement.
  float forwardSpeed(Action held) {
    input.setAxis(kAxisVertical, 1);
    input.pressAction(held);
    runFor(0.5);
    const float z0 = rig.player->node().position().z;
    runFor(1);
    const float speed = rig.player->node().position().z - z0;
    input.setAxis(kAxisVertical, 0);
    input.releaseAction(held);
    runFor(0.25);
    return speed;
  }

  // Members are set up in the order they are declared, so this has to stay above rig: the input
  // system is installed before the player is built.
  EngineInput& input;
  PlayerRig rig;
};

TEST_F(PlayerControlTest, WalkingAndSprintingMoveAtTheirSpeeds) {
  PlayerWalker& w = *rig.walker;
  EXPECT_NEAR(forwardSpeed(Action::Aim), w.walkSpeed, 0.2f);  // aim is nothing to the legs
  EXPECT_NEAR(forwardSpeed(Action::Sprint), w.sprintSpeed, 0.3f);
  EXPECT_FALSE(w.moving);
  EXPECT_TRUE(w.grounded);
}

TEST_F(PlayerControlTest, CrouchingLowersTheBodyAndTheEyesAndSlowsTheWalk) {
  PlayerWalker& w = *rig.walker;
  const float feet = rig.body->footPosition().y;
  input.pressAction(Action::Crouch);
  frames(1);
  // The key is let go before the checks, so crouching is a toggle: the player stays down without
  // holding it.
  input.releaseAction(Action::Crouch);
  frames(1);
  EXPECT_TRUE(w.crouched);
  EXPECT_FLOAT_EQ(w.capsuleHeight(), w.crouchHeight);
  EXPECT_FLOAT_EQ(w.viewHeight, w.crouchViewHeight);
  // The capsule shortens from the top; if it shrank about its middle, the feet would leave the
  // floor.
  EXPECT_NEAR(rig.body->footPosition().y, feet, 0.02f);
  EXPECT_NEAR(forwardSpeed(Action::Sprint), w.crouchSpeed, 0.2f);  // no sprinting crouched
}

TEST_F(PlayerControlTest, AJumpLeavesTheGroundAndLands) {
  PlayerWalker& w = *rig.walker;
  const float y0 = rig.player->node().position().y;
  input.pressAction(Action::Jump);
  frames(1);
  input.releaseAction(Action::Jump);
  EXPECT_TRUE(w.jumping);
  float top = y0;
  // With a jump speed of 5 and gravity 18 the flight takes 2 × 5 / 18 = 0.56 s, so the frames run
  // here must cover that for the landing checks to hold.
  for (int i = 0; i < 60; ++i) {
    frames(1);
    top = std::max(top, rig.player->node().position().y);
  }
  // v² / 2g: 5² / 36 = 0.69 m
  EXPECT_NEAR(top - y0, w.jumpSpeed * w.jumpSpeed / (2 * w.gravity), 0.1f);
  EXPECT_FALSE(w.jumping);
  EXPECT_NEAR(rig.player->node().position().y, y0, 0.02f);
}

TEST_F(PlayerControlTest, LeaningMovesTheLeanPointButNotThroughAWall) {
  PlayerWalker& w = *rig.walker;
  input.pressAction(Action::LeanRight);
  runFor(0.5);
  EXPECT_FLOAT_EQ(w.leanAmt, 1);
  EXPECT_NEAR(w.leanPos, w.leanDistance, 1e-4f);
  EXPECT_NEAR(w.leanObj->position().x, rig.player->node().position().x + w.leanDistance, 1e-3f);
  input.releaseAction(Action::LeanRight);
  box("Wall", {0.75f, 1, 0}, {0.2f, 3, 3});  // its face 0.65 m to the right
  // The wall was added between frames; physics has to take in its place before the lean is tested
  // against it.
  physics.syncTransforms();
  input.pressAction(Action::LeanRight);
  runFor(0.5);
  // The lean has to stop short of the wall's face by more than 0.2, that is below 0.45, so that
  // the view keeps some room.
  EXPECT_LT(w.leanPos, 0.65f - 0.2f);
}

TEST_F(PlayerControlTest, LookingTurnsThePivotAndTheBody) {
  input.addAxisDelta(kAxisMouseX, 10);  // 10 units × 2 degrees
  input.addAxisDelta(kAxisMouseY, 5);
  frames(1);
  EXPECT_FLOAT_EQ(rig.look->yaw, 20);
  // 5 units × 2 degrees = 10, with the sign turned round: a negative pitch looks up.
  EXPECT_FLOAT_EQ(rig.look->pitch, -10);
  EXPECT_NEAR(rig.player->node().eulerAngles().y, 20, 0.01f);
  EXPECT_GT(rig.pivot->node().forward().y, 0.1f);  // looking up
  EXPECT_DOUBLE_EQ(rig.look->lastMovedTime, world.time().now);
}

TEST_F(PlayerControlTest, UsePicksUpCommandsAnAllyOrOrdersFollowers) {
  PlayerUse& use = *rig.player->getComponent<PlayerUse>();
  // Looking straight ahead along +z from the eyes.
  rig.placeView();
  SceneObject& kit = world.createObject("Medkit");
  // Puts the kit right on the line of sight, 1.5 m from the eyes.
  kit.node().setPosition(rig.pivot->node().position() + Vec3{0, 0, 1.5f});
  kit.addComponent<BoxCollider>()->setSize({0.3f, 0.3f, 0.3f});
  kit.addComponent<HealthPickup>();
  physics.syncTransforms();
  rig.vitals->setHitPoints(50);
  EXPECT_EQ(use.use(), "pickup");
  EXPECT_FLOAT_EQ(rig.vitals->hitPoints(), 75);
  // Lets the used kit go, since it would otherwise stand in front of the ally placed at 2 m.
  frames(1);

  TestSoldier& ally = soldier({0, 0, 2}, 1, "Ally");
  ally.followOnUse = true;
  physics.syncTransforms();
  EXPECT_EQ(use.use(), "command");
  EXPECT_EQ(ally.commands, 1);
  ally.followOnUse = false;  // not one who takes orders by use
  // The ally is still in sight, but with the flag off the use finds nothing to do and returns an
  // empty string.
  EXPECT_EQ(use.use(), "");
  EXPECT_EQ(ally.commands, 1);
  world.destroy(ally.object());
  frames(1);

  // Stands behind the player, out of the line of sight, so the use cannot be taken as a command to
  // it.
  TestSoldier& follower = soldier({5, 0, -5}, 1, "Follower");
  follower.followPlayer = true;
  box("FarWall", {0, 1, 20}, {10, 4, 0.5f});
  physics.syncTransforms();
  EXPECT_EQ(use.use(), "order");
  EXPECT_TRUE(follower.orderedMove);
  // The order sends the follower to where the look meets the wall: centred at 20 and 0.5 deep, its
  // near face is at 20 - 0.25 = 19.75.
  EXPECT_NEAR(follower.startPosition.z, 19.75f, 0.01f);
}

}  // namespace
}  // namespace outpost
