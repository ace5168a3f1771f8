/*
 * Loads the real player template from the source assets and checks its weapons, saved loadout,
 * walking and camera. The fixture prepares the world and an in-memory preference store; spawn()
 * then creates the player and looks up the components that the tests drive. Saved values have to
 * be written before spawn(), since the loadout is taken from them as the player starts. Tests play
 * by setting control fields directly, running frames and reading the result.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "camera/CameraControl.h"
#include "modes/SavedProgress.h"
#include "modes/WeaponSystemControll.h"
#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/scene/Instantiate.h"
#include "platform/engine/scene/SceneFileSource.h"
#include "platform/kit/InputState.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponUnit.h"
#include "support/EngineFixture.h"

namespace outpost {
namespace {

// The player the mission and survival scenes share, as shipped, standing on a floor; the
// controls are written by the test.
class PlayerTemplate : public testing::EngineFixture {
 protected:
  // Preferences, resources and the physics, input and scene systems are in place before anything
  // is instantiated, because the template draws on them. The floor is 1 thick and centred at -0.5,
  // which puts its top at height 0, where the player is spawned.
  PlayerTemplate() {
    world.setPreferences(&store);
    world.resources() = Resources(OUTPOST_SOURCE_ASSETS);
    PhysicsSystem::install(world);
    InputSystem::install(world);
    SceneFileSource::install(world);
    SceneObject& floor = world.createObject("Floor");
    floor.node().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>()->setSize({100, 1, 100});
  }

  // Kept apart from the constructor so that a test can fill the store first, and because fatal
  // gtest assertions need a function returning void.
  void spawn() {
    rig = &instantiate("Player", {0, 0, 0}, Quat::identity());
    player = world.find("PlayerRig/Player");
    ASSERT_NE(player, nullptr);
    in = player->getComponent<InputState>();
    // Switched off so that the component does not replace the values a test writes to its fields.
    in->setEnabled(false);
    inventory = world.findFirst<WeaponInventory>();
    camera = world.findFirst<CameraControl>();
    ASSERT_NE(inventory, nullptr);
    ASSERT_NE(camera, nullptr);
  }

  PreferenceStore store = PreferenceStore::openInMemory();
  SceneObject* rig = nullptr;
  SceneObject* player = nullptr;
  InputState* in = nullptr;
  WeaponInventory* inventory = nullptr;
  CameraControl* camera = nullptr;
};

TEST_F(PlayerTemplate, HoldsTheShopGunsWherePositionsSayAndGrenadesAtTen) {
  spawn();
  frames(1);
  ASSERT_EQ(inventory->count(), 11);
  auto* loadout = world.findFirst<WeaponSystemControll>();
  ASSERT_NE(loadout, nullptr);
  ASSERT_EQ(loadout->GunsIndexs.size(), 5u);

  // Each shop gun is a gun; up to the fourth, dearer guns hit harder per second, and the dearest
  // hits hardest per shot.
  float previous = 0, hardestShot = 0;
  for (int gun = 0; gun < 5; ++gun) {
    // A shop gun's number is not its inventory slot; GunsIndexs translates one into the other.
    WeaponUnit* unit = inventory->unitAt(loadout->GunsIndexs.at(std::size_t(gun)));
    ASSERT_NE(unit, nullptr) << "gun " << gun;
    EXPECT_EQ(unit->kind, WeaponKind::Gun) << "gun " << gun;
    // fireRate is the time between shots, so it divides: 8 pellets of 10 damage every 0.5 s make
    // 160 per second.
    const float perSecond = unit->damage * float(unit->pellets) / unit->fireRate;
    if (gun < 4) {
      EXPECT_GT(perSecond, previous) << "gun " << gun;
      hardestShot = std::max(hardestShot, unit->damage * float(unit->pellets));
    } else {
      // The fifth gun is left out of the per-second order. Its damage is compared without pellets
      // against the best full shot of the first four.
      EXPECT_GT(unit->damage, hardestShot);
    }
    previous = perSecond;
    EXPECT_FALSE(unit->fireSound.empty()) << "gun " << gun;
  }
  WeaponUnit* grenades = inventory->unitAt(10);
  ASSERT_NE(grenades, nullptr);
  EXPECT_EQ(grenades->kind, WeaponKind::Grenade);
  EXPECT_EQ(inventory->grenadeWeaponIndex, 10);
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

TEST_F(PlayerTemplate, TheLoadoutPutsTheSelectedGunInHandAndItFires) {
  // Guns 0 and 3 are owned and gun 3 is selected. The expected slots are 1 and 4, while slot 2
  // must stay unowned.
  store.writeInt(SavedProgress::gunKey(0), 1);
  store.writeInt(SavedProgress::gunKey(3), 1);
  store.writeInt(SavedProgress::SelectedGun, 3);
  spawn();
  runFor(2);
  EXPECT_EQ(inventory->currentWeapon, 4);
  EXPECT_TRUE(inventory->unitAt(1)->haveWeapon);
  EXPECT_FALSE(inventory->unitAt(2)->haveWeapon);
  WeaponUnit& shotgun = *inventory->current();
  const int before = shotgun.bulletsLeft;
  // Press and hold are set for one frame and then released, so exactly one shot is fired and one
  // round used.
  in->fireHold = in->firePress = true;
  frames(1);
  in->fireHold = in->firePress = false;
  frames(1);
  EXPECT_EQ(shotgun.bulletsLeft, before - 1);
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

TEST_F(PlayerTemplate, WalksWithTheCameraAtEyeHeightAndTogglesThirdPerson) {
  spawn();
  runFor(1);
  const Vec3 start = player->node().position();
  in->moveY = 1;
  runFor(1);
  in->moveY = 0;
  // Half a second without input lets player and camera come to rest before their positions are
  // compared.
  runFor(0.5);
  EXPECT_GT(distance(player->node().position(), start), 1.5f);
  const Vec3 eye = camera->object().node().position();
  EXPECT_NEAR(eye.x, player->node().position().x, 0.05f);
  EXPECT_GT(eye.y, player->node().position().y + 0.4f);

  // Held for a single frame so that the view toggles once; the two seconds that follow give the
  // camera time to move back.
  in->toggleCameraDown = in->toggleCameraHold = true;
  frames(1);
  in->toggleCameraDown = in->toggleCameraHold = false;
  runFor(2);
  EXPECT_TRUE(camera->thirdPersonActive);
  EXPECT_GT(distance(camera->object().node().position(), player->node().position()), 1.2f);
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

}  // namespace
}  // namespace outpost
