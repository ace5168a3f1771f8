// The shipped player's camera as a player meets it in the yard: keys pressed on the engine
// input reach the player's controls, which walk, sprint, jump and toggle the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "YardScene.h"
#include "camera/CameraControl.h"
#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/scene/SceneFileSource.h"
#include "platform/kit/AnimOffsets.h"
#include "platform/kit/LookController.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/ViewBob.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponSway.h"
#include "platform/kit/WeaponUnit.h"
#include "support/EngineFixture.h"

namespace outpost {
namespace {

class PlayerCameraInPlay : public testing::EngineFixture {
 protected:
  PlayerCameraInPlay() {
    world.setPreferences(&store);
    PhysicsSystem::install(world);
    input = &InputSystem::install(world);
    world.setSceneSource(std::make_shared<SceneFileSource>(testing::yardFiles()));
    world.loadSceneNow(testing::kYardScene);
    camera = world.findFirst<CameraControl>();
    player = world.find("PlayerRig/Player");
    pivot = world.find("PlayerRig/ViewPivot");
    if (!camera || !player || !pivot) throw std::runtime_error("the yard has no player");
    walker = player->getComponent<PlayerWalker>();
    bob = player->getComponent<ViewBob>();
    look = pivot->getComponent<LookController>();
    inventory = world.findFirst<WeaponInventory>();
    runFor(1.5);  // the start-up dip is over and the loadout has put a gun in hand
  }

  // A key as a player presses it: down for `seconds` of frames, then up.
  void press(Key key, double seconds = 0.1) {
    input->pressKey(key);
    runFor(seconds);
    input->releaseKey(key);
    frames(1);
  }

  Vec3 cameraAt() const { return camera->node().position(); }
  Vec3 eye() const { return player->node().position() + Vec3{0, walker->standViewHeight, 0}; }
  // Metres the camera sits behind the player along the player's facing.
  float behind() const { return -dot(cameraAt() - player->node().position(), facing()); }
  Vec3 facing() const { return player->node().forward(); }

  bool bodyShown() const {
    SceneObject* model = world.find("PlayerRig/Player/Body/Model");
    return model && model->activeSelf();
  }
  // Whether the gun in hand is drawn in front of the camera.
  bool heldGunDrawn() const {
    std::vector<MeshRenderer*> meshes;
    inventory->current()->object().getComponentsInChildren(meshes);
    return !meshes.empty() && std::all_of(meshes.begin(), meshes.end(), [](MeshRenderer* m) {
      return m->viewModel && m->isActiveAndEnabled();
    });
  }

  PreferenceStore store = PreferenceStore::openInMemory();
  EngineInput* input = nullptr;
  CameraControl* camera = nullptr;
  SceneObject* player = nullptr;
  SceneObject* pivot = nullptr;
  PlayerWalker* walker = nullptr;
  ViewBob* bob = nullptr;
  LookController* look = nullptr;
  WeaponInventory* inventory = nullptr;
};

TEST_F(PlayerCameraInPlay, WalkingAndSprintingKeepTheEyeOnThePlayerWithBobAndRoll) {
  // The player stands on its normal parent, so the follow point smooths as set, not rigidly.
  EXPECT_FLOAT_EQ(camera->lerpSpeedAmt, camera->camSmoothSpeed);
  EXPECT_NEAR(distance(cameraAt(), eye()), 0, 0.02f);
  EXPECT_TRUE(heldGunDrawn());
  EXPECT_FALSE(bodyShown());

  struct Gait {
    const char* name;
    std::vector<Key> keys;
    float speed;
  };
  const Gait gaits[] = {{"walk", {Key::W}, walker->walkSpeed},
                        {"sprint", {Key::W, Key::LeftShift}, walker->sprintSpeed}};
  for (const Gait& gait : gaits) {
    for (Key k : gait.keys) input->pressKey(k);
    runFor(0.5);
    EXPECT_EQ(walker->sprinting, gait.keys.size() > 1) << gait.name;
    const Vec3 from = player->node().position();
    float lowest = 10, highest = -10, farthest = 0;
    for (int i = 0; i < 40; ++i) {
      frames(1);
      const float rise = cameraAt().y - player->node().position().y;
      lowest = std::min(lowest, rise);
      highest = std::max(highest, rise);
      // The follow point trails by about speed x smoothing time, never by more.
      const Vec3 off = cameraAt() - eye();
      farthest = std::max(farthest, Vec3{off.x, 0, off.z}.length());
    }
    EXPECT_NEAR(distance(player->node().position(), from), gait.speed, 0.2f) << gait.name;
    EXPECT_LT(farthest, gait.speed * camera->camSmoothSpeed + 0.1f) << gait.name;
    EXPECT_GT(highest - lowest, 0.01f) << gait.name << ": the view bobs";
    EXPECT_NEAR((highest + lowest) / 2, walker->standViewHeight, 0.05f) << gait.name;
    if (gait.keys.size() > 1) {
      EXPECT_EQ(camera->lookRollAmt, 0) << "no look roll in a sprint";
    }
    for (Key k : gait.keys) input->releaseKey(k);
    runFor(1);
  }

  // A strafe rolls the view, each way its own; it levels again once the key is up.
  float roll[2] = {};
  const Key sides[] = {Key::A, Key::D};
  for (int side = 0; side < 2; ++side) {
    input->pressKey(sides[side]);
    runFor(0.25);
    for (int i = 0; i < 20; ++i) {
      frames(1);
      roll[side] += camera->node().right().y / 20;
    }
    input->releaseKey(sides[side]);
    runFor(1);
    EXPECT_LT(std::abs(camera->node().right().y), 0.001f) << "level after the strafe";
  }
  EXPECT_GT(roll[0], 0.001f);
  EXPECT_LT(roll[1], -0.001f);
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

TEST_F(PlayerCameraInPlay, LandingDipsTheViewThroughTheBobAndKicksTheCameraAsFiringDoes) {
  const float standing = cameraAt().y - player->node().position().y;
  input->pressKey(Key::Space);
  frames(1);
  ASSERT_TRUE(walker->jumping);
  input->releaseKey(Key::Space);
  float lowestValue = 0, lowestDip = 0, lowestEye = 10, landKick = 0;
  bool landed = false;
  for (int i = 0; i < 80; ++i) {
    frames(1);
    landed = landed || !walker->jumping;
    if (!landed) continue;
    lowestValue = std::min(lowestValue, camera->landValue);
    lowestDip = std::min(lowestDip, bob->jumpDip);
    lowestEye = std::min(lowestEye, cameraAt().y - player->node().position().y);
    landKick = std::max(landKick, camera->CameraAnglesAnim.x);
  }
  ASSERT_TRUE(landed);
  // At 40 frames per second the dip falls 0.025 a frame for 0.175 s.
  EXPECT_NEAR(lowestValue, -0.175f, 0.03f);
  EXPECT_NEAR(lowestDip, lowestValue * 0.3f, 0.005f) << "the dip reaches the bob";
  EXPECT_LT(lowestEye, standing - 0.01f) << "the bob lowers the view";
  EXPECT_GT(landKick, 0) << "a landing nods the camera";
  EXPECT_EQ(camera->landValue, 0);
  EXPECT_EQ(camera->CameraAnglesAnim, Vec3::zero());

  WeaponUnit& gun = *inventory->current();
  ASSERT_EQ(gun.kind, WeaponKind::Gun);
  const int before = gun.bulletsLeft;
  input->pressKey(Key::Mouse0);
  float fireKick = 0;
  for (int i = 0; i < 4; ++i) {  // the kick's animation takes up the shot within a few frames
    frames(1);
    fireKick = std::min(fireKick, camera->CameraAnglesAnim.x);
  }
  input->releaseKey(Key::Mouse0);
  EXPECT_LT(gun.bulletsLeft, before);
  EXPECT_LT(fireKick, 0) << "a shot kicks the camera up";
  runFor(0.5);
  EXPECT_EQ(camera->CameraAnglesAnim, Vec3::zero());
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

TEST_F(PlayerCameraInPlay, TheToggleKeyEntersThirdPersonAndATapComesBack) {
  press(Key::W, 2);  // away from the wall, so nothing stands behind
  press(Key::T);
  ASSERT_TRUE(camera->thirdPersonActive);
  runFor(2);
  EXPECT_NEAR(camera->smoothedDistance, 6.5f, 0.05f);
  EXPECT_NEAR(behind(), 6.5f, 0.3f);
  EXPECT_GT(cameraAt().y, eye().y - 0.3f);
  EXPECT_TRUE(bodyShown());
  EXPECT_FALSE(heldGunDrawn()) << "no gun floats in front of the orbiting camera";
  EXPECT_FALSE(inventory->object().getComponent<WeaponSway>()->enabled());

  // Walking in third person: the view pivot follows behind, the player keeps facing ahead.
  input->pressKey(Key::W);
  runFor(1);
  EXPECT_FALSE(look->idleOrbit);
  EXPECT_NEAR(behind(), 6.5f, 0.5f);
  input->releaseKey(Key::W);
  runFor(0.5);

  // Held, the toggle looks around and the release does not return.
  press(Key::T, 1);
  EXPECT_TRUE(camera->thirdPersonActive);
  EXPECT_FALSE(camera->tpSwitching);

  press(Key::T);
  EXPECT_TRUE(camera->tpSwitching);
  // The way back glides in at eye height, so the hand-over to the eyes does not drop the view.
  float highest = -10, lowest = 10;
  while (camera->thirdPersonActive && world.time().now < 30) {
    frames(1);
    highest = std::max(highest, cameraAt().y - eye().y);
    lowest = std::min(lowest, cameraAt().y - eye().y);
  }
  EXPECT_LT(highest, 0.1f);
  EXPECT_GT(lowest, -0.1f);
  runFor(0.5);
  EXPECT_FALSE(camera->thirdPersonActive);
  EXPECT_FALSE(camera->tpState);
  EXPECT_NEAR(distance(cameraAt(), eye()), 0, 0.05f);
  EXPECT_FALSE(bodyShown());
  EXPECT_TRUE(heldGunDrawn());
  EXPECT_TRUE(inventory->object().getComponent<WeaponSway>()->enabled());
  EXPECT_FALSE(look->thirdPerson);
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

TEST_F(PlayerCameraInPlay, ALookDownCarriesIntoTheOrbitAndBackToTheEyes) {
  press(Key::W, 2);                       // away from the wall
  input->addAxisDelta(kAxisMouseY, -10);  // the mouse pulled back: the view tips down
  frames(1);
  ASSERT_NEAR(look->pitch, 20, 0.01f);
  const float down = -std::sin(20 * kDegToRad);
  EXPECT_NEAR(camera->node().forward().y, down, 0.01f);

  // The orbit keeps looking down at the player from behind and above.
  press(Key::T);
  runFor(2);
  EXPECT_NEAR(camera->node().forward().y, down, 0.01f);
  EXPECT_GT(cameraAt().y, eye().y + 6.5f * std::sin(20 * kDegToRad) - 0.2f);

  press(Key::T);
  runFor(1.5);
  ASSERT_FALSE(camera->thirdPersonActive);
  EXPECT_NEAR(look->pitch, 20, 0.1f);
  EXPECT_NEAR(camera->node().forward().y, down, 0.01f);
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

TEST_F(PlayerCameraInPlay, TheThirdPersonCameraStopsShortOfTheWallBehind) {
  press(Key::T);
  runFor(2);
  ASSERT_TRUE(camera->thirdPersonActive);
  const float wallFace = testing::kYardWallZ + 0.25f;
  EXPECT_GT(cameraAt().z, wallFace + camera->sphereSizeTpCol * 0.5f);
  EXPECT_LT(camera->currentDistance, -3);
  // Nothing stands between the player's head and the camera.
  PhysicsSystem& physics = *PhysicsSystem::of(world);
  EXPECT_FALSE(physics.linecast(eye(), cameraAt(), camera->clipMask).has_value());

  // Walking away, the camera eases back out to its zoom.
  input->pressKey(Key::W);
  runFor(2.5);
  input->releaseKey(Key::W);
  runFor(1);
  EXPECT_NEAR(camera->currentDistance, 0, 0.05f);
  EXPECT_NEAR(behind(), 6.5f, 0.3f);
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

}  // namespace
}  // namespace outpost
