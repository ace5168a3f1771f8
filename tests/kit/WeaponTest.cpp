// The player's weapons: hitscan firing through the clip and reserve, switching, melee and
// grenades, on the player rig in a real physics scene.
#include "KitScene.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/kit/CameraContract.h"
#include "platform/kit/Grenade.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponUnit.h"

namespace outpost {

// Runs a routine for another component, as the game's loadout runs the switch.
class RoutineHost : public Component {
 public:
  static void describe(TypeBuilder<RoutineHost>&) {}
};
OUTPOST_COMPONENT(RoutineHost);

namespace {

class WeaponTest : public testing::KitFixture {
 protected:
  WeaponTest() : rig(player()) {}
  WeaponUnit& unit(int index) { return *rig.inventory->unitAt(index); }
  CharacterHealth& target(Vec3 feet, float hp = 10000) {
    CharacterHealth& h = *soldier(feet).object().getComponent<CharacterHealth>();
    h.hitPoints = hp;
    return h;
  }
  // Frames until the inventory's switch is over; how many it took.
  int framesUntilSwitched(int limit = 200) {
    int n = 0;
    while (rig.inventory->isSwitching() && n < limit) {
      frames(1);
      ++n;
    }
    return n;
  }

  PlayerRig rig;
};

TEST_F(WeaponTest, AGunEmptiesItsClipReloadsFromTheReserveAndStopsAtZero) {
  CharacterHealth& wall = target({0, 0, 10});
  WeaponUnit& pistol = unit(PlayerRig::kPistol);
  pistol.spread = pistol.zoomSpread = 0;
  pistol.ammo = 15;
  pistol.fireRate = 0;
  pistol.recoil = 0;  // so that every bullet goes where the first did
  pistol.reloadTime = 0.5f;
  pistol.emptySound = "click.wav";
  int shots = 0;
  auto empty = [&] {
    while (pistol.Fire()) {
      ++shots;
      frames(1);
    }
  };

  empty();
  EXPECT_EQ(shots, 12);
  EXPECT_EQ(pistol.bulletsLeft, 0);
  EXPECT_TRUE(pistol.reloading);  // an empty clip reloads by itself
  runFor(0.6);
  EXPECT_EQ(pistol.bulletsLeft, 12);
  EXPECT_EQ(pistol.ammo, 3);

  empty();
  runFor(0.6);
  EXPECT_EQ(pistol.bulletsLeft, 3);  // what was left in reserve
  EXPECT_EQ(pistol.ammo, 0);
  empty();
  EXPECT_EQ(shots, 27);
  EXPECT_FALSE(pistol.Fire());
  EXPECT_FALSE(pistol.reloading);
  EXPECT_EQ(pistol.bulletsLeft, 0);
  EXPECT_EQ(sounds().back(), "click.wav");
  // Every bullet struck the soldier in front.
  EXPECT_FLOAT_EQ(wall.hitPoints, 10000 - 27 * pistol.damage);
}

TEST_F(WeaponTest, BulletsStopAtTheFirstThingTheyMeet) {
  CharacterHealth& behind = target({0, 0, 20});
  box("Wall", {0, 1, 10}, {4, 3, 0.3f});
  CharacterHealth& inFront = target({0, 0, 5}, 100);
  WeaponUnit& pistol = unit(PlayerRig::kPistol);
  pistol.spread = pistol.zoomSpread = 0;
  physics.syncTransforms();
  ASSERT_TRUE(pistol.Fire());
  EXPECT_FLOAT_EQ(inFront.hitPoints, 100 - pistol.damage);
  world.destroy(inFront.object());
  runFor(0.5);
  ASSERT_TRUE(pistol.Fire());
  EXPECT_FLOAT_EQ(behind.hitPoints, 10000);  // the wall took it
}

TEST_F(WeaponTest, TheFireControlShootsOncePerPressWithASemiAutomatic) {
  EngineInput& input = InputSystem::install(world);
  CharacterHealth& h = target({0, 0, 10});
  WeaponUnit& pistol = unit(PlayerRig::kPistol);
  pistol.spread = pistol.zoomSpread = 0;
  input.pressAction(Action::Fire);
  runFor(1);  // held for a second: one shot
  input.releaseAction(Action::Fire);
  frames(1);
  EXPECT_EQ(pistol.bulletsLeft, 11);
  EXPECT_FLOAT_EQ(h.hitPoints, 10000 - pistol.damage);
  EXPECT_GT(pistol.fireReleaseTime, pistol.shootStartTime);
  input.pressAction(Action::Fire);
  frames(1);
  input.releaseAction(Action::Fire);
  frames(1);
  EXPECT_EQ(pistol.bulletsLeft, 10);
}

TEST_F(WeaponTest, SwitchingTakesSeveralFramesAndEndsOnTheRequestedWeapon) {
  WeaponInventory& inv = *rig.inventory;
  ASSERT_EQ(inv.currentWeapon, PlayerRig::kPistol);
  inv.SwitchWeapon(PlayerRig::kKnife);
  EXPECT_TRUE(inv.isSwitching());
  EXPECT_EQ(inv.currentWeapon, PlayerRig::kPistol);  // still putting the pistol away
  EXPECT_FALSE(unit(PlayerRig::kPistol).Fire());     // not while switching
  const int took = framesUntilSwitched();
  EXPECT_GE(took, 10);  // 0.4 s at 40 frames a second
  EXPECT_EQ(inv.currentWeapon, PlayerRig::kKnife);
  EXPECT_EQ(inv.current(), &unit(PlayerRig::kKnife));
  EXPECT_TRUE(unit(PlayerRig::kKnife).object().activeSelf());
  EXPECT_FALSE(unit(PlayerRig::kPistol).object().activeSelf());
  EXPECT_EQ(rig.cameraContract->gun.get(), &unit(PlayerRig::kKnife).object());
  EXPECT_NEAR(inv.lastSwitchTime, world.time().now - inv.raiseTime, 0.05);

  inv.SwitchWeapon(PlayerRig::kRifle);  // not owned: refused
  EXPECT_FALSE(inv.isSwitching());
  frames(20);
  EXPECT_EQ(inv.currentWeapon, PlayerRig::kKnife);
}

TEST_F(WeaponTest, ANewerSwitchOverridesOneStillRunning) {
  WeaponInventory& inv = *rig.inventory;
  unit(PlayerRig::kRifle).haveWeapon = true;
  inv.SwitchWeapon(PlayerRig::kRifle);
  frames(2);
  inv.SwitchWeapon(PlayerRig::kKnife);
  framesUntilSwitched();
  frames(30);
  EXPECT_EQ(inv.currentWeapon, PlayerRig::kKnife);
  EXPECT_FALSE(unit(PlayerRig::kRifle).object().activeSelf());
}

TEST_F(WeaponTest, TheLoadoutsSwitchWaitsForAnOffhandThrowAndEndsWhenItsRunnerGoes) {
  WeaponInventory& inv = *rig.inventory;
  unit(PlayerRig::kRifle).haveWeapon = true;
  SceneObject& loadout = world.createObject("Loadout");
  auto* host = loadout.addComponent<RoutineHost>();

  inv.startRoutine("OffhandThrow");
  ASSERT_TRUE(inv.offhandThrowActive);
  host->startRoutine("switch", inv.SelectWeapon(PlayerRig::kRifle, true, false));
  frames(8);  // 0.2 s: the throw is still on
  EXPECT_EQ(inv.currentWeapon, PlayerRig::kPistol);
  framesUntilSwitched();
  EXPECT_FALSE(inv.offhandThrowActive);
  EXPECT_EQ(inv.currentWeapon, PlayerRig::kRifle);
  EXPECT_EQ(unit(PlayerRig::kGrenades).ammo, 1);  // the throw went out

  // A switch whose runner is destroyed mid-way leaves the inventory usable.
  host->startRoutine("switch", inv.SelectWeapon(PlayerRig::kPistol, true, false));
  frames(2);
  world.destroy(loadout);
  frames(2);
  EXPECT_FALSE(inv.isSwitching());
  inv.SwitchWeapon(PlayerRig::kPistol);
  framesUntilSwitched();
  EXPECT_EQ(inv.currentWeapon, PlayerRig::kPistol);
}

TEST_F(WeaponTest, TheGrenadeRefillFillsItsListPosition) {
  WeaponInventory& inv = *rig.inventory;
  unit(PlayerRig::kGrenades).ammo = 0;
  inv.RefillGrenades();
  EXPECT_EQ(unit(PlayerRig::kGrenades).ammo, 3);
  inv.grenadeWeaponIndex = 10;  // the game's list has the grenades at 10; this one is shorter
  inv.RefillGrenades();
  EXPECT_EQ(countLog(LogLevel::Error, "no weapon at 10"), 1);
}

TEST_F(WeaponTest, TheKnifeStrikesAfterItsSwingDelay) {
  CharacterHealth& h = target({0, 0, 1.2f}, 100);
  rig.inventory->SwitchWeapon(PlayerRig::kKnife);
  framesUntilSwitched();
  runFor(unit(PlayerRig::kKnife).readyTime);
  WeaponUnit& knife = unit(PlayerRig::kKnife);
  ASSERT_TRUE(knife.Fire());
  EXPECT_FLOAT_EQ(h.hitPoints, 100);
  runFor(knife.meleeSwingDelay + 0.05);
  EXPECT_FLOAT_EQ(h.hitPoints, 100 - knife.meleeDamage);
}

TEST_F(WeaponTest, AGrenadeBlowsUpAfterItsFuseAndHurtsWhatIsInRange) {
  CharacterHealth& near = target({3, 0, 20}, 100);
  CharacterHealth& far = target({12, 0, 20}, 100);
  SceneObject& g = world.createObject("Grenade");
  g.node().setPosition({0, 0.3f, 20});
  auto* ball = g.addComponent<SphereCollider>();
  ball->isStatic = false;
  ball->setRadius(0.06f);
  ball->rebuild();
  g.addComponent<RigidBody>();
  auto* grenade = g.addComponent<Grenade>();
  grenade->radius = 6;
  grenade->damage = 80;
  grenade->light();
  Ref<SceneObject> alive(&g);
  runFor(grenade->fuseTime - 0.1);
  EXPECT_FLOAT_EQ(near.hitPoints, 100);
  runFor(0.2);
  EXPECT_FALSE(alive);
  EXPECT_LT(near.hitPoints, 100 - 80 * 0.25f);
  EXPECT_FLOAT_EQ(far.hitPoints, 100);
}

TEST_F(WeaponTest, ThrowingAGrenadeUsesOneAndItGoesOff) {
  WeaponUnit& grenades = unit(PlayerRig::kGrenades);
  ASSERT_TRUE(grenades.throwGrenade());
  EXPECT_EQ(grenades.ammo, 1);
  Grenade* thrown = world.findFirst<Grenade>();
  ASSERT_NE(thrown, nullptr);
  Ref<SceneObject> alive(&thrown->object());
  runFor(0.5);
  EXPECT_GT(alive->node().position().z, 2.0f);  // it flew forward
  runFor(3);
  EXPECT_FALSE(alive);
  grenades.ammo = 0;
  EXPECT_FALSE(grenades.throwGrenade());
}

TEST_F(WeaponTest, TheWeaponsAreDrawnInFrontOfTheViewOnlyInFirstPerson) {
  // The pistol in hand and the put-away rifle each show a view model; a marker under the weapon
  // object that is not a view model stays as it is.
  auto viewModel = [&](int index) {
    SceneObject& part = world.createObject("Part", &unit(index).object());
    auto* mesh = part.addComponent<MeshRenderer>();
    mesh->viewModel = true;
    return mesh;
  };
  MeshRenderer* pistol = viewModel(PlayerRig::kPistol);
  MeshRenderer* rifle = viewModel(PlayerRig::kRifle);
  auto* marker = world.createObject("Marker", rig.weapons).addComponent<MeshRenderer>();
  frames(1);
  EXPECT_TRUE(pistol->enabled());
  rig.cameraContract->thirdPersonActive = true;
  frames(1);
  EXPECT_FALSE(pistol->enabled());
  EXPECT_FALSE(rifle->enabled());
  EXPECT_TRUE(marker->enabled());
  rig.cameraContract->thirdPersonActive = false;
  frames(1);
  EXPECT_TRUE(pistol->enabled());
  EXPECT_TRUE(rifle->enabled());
}

}  // namespace
}  // namespace outpost
