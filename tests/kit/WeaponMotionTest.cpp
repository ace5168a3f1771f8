// The weapon in hand moves as a person handles it: a reload tips it over and takes the magazine
// out and back, a switch puts it down out of sight and brings the next one up.
#include "KitScene.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponSway.h"
#include "platform/kit/WeaponUnit.h"

namespace outpost {
namespace {

class WeaponMotionTest : public testing::KitFixture {
 protected:
  WeaponMotionTest() : rig(player()), sway(*rig.weapons->getComponent<WeaponSway>()) {
    frames(2);
    rest = rig.weapons->node().localPosition();
  }
  WeaponUnit& unit(int index) { return *rig.inventory->unitAt(index); }
  float tilt() { return angleBetween(rig.weapons->node().localRotation(), Quat{}); }

  PlayerRig rig;
  WeaponSway& sway;
  Vec3 rest;
};

TEST_F(WeaponMotionTest, AReloadTipsTheGunAndTakesItsMagazineOutAndBackIn) {
  WeaponUnit& pistol = unit(PlayerRig::kPistol);
  SceneObject& mag = world.createObject("Mag", &pistol.object());
  mag.node().setLocalPosition({0, -0.08f, 0});
  pistol.reloadTime = 1;
  pistol.bulletsLeft = 2;
  pistol.Reload();
  runFor(0.1);
  EXPECT_GT(tilt(), 5) << "over it goes";
  EXPECT_NEAR(mag.node().localPosition().y, -0.08f, 0.01f) << "the magazine still in";
  runFor(0.4);
  EXPECT_NEAR(sway.reloadShare, 0.5f, 0.05f);
  EXPECT_GT(tilt(), sway.reloadTilt * 0.9f);
  EXPECT_NEAR(mag.node().localPosition().y, -0.08f - sway.reloadDrop, 0.01f) << "out";
  runFor(0.6);
  EXPECT_FALSE(pistol.reloading);
  EXPECT_EQ(pistol.bulletsLeft, pistol.bulletsPerClip);
  EXPECT_EQ(mag.node().localPosition(), (Vec3{0, -0.08f, 0})) << "back where it was";
  EXPECT_LT(tilt(), 0.5f) << "and the gun upright";

  // Switched away half way through a reload, the magazine goes back before the gun is put down.
  pistol.bulletsLeft = 0;
  pistol.Reload();
  runFor(0.5);
  ASSERT_LT(mag.node().localPosition().y, -0.2f);
  pistol.reloading = false;
  frames(1);
  EXPECT_EQ(mag.node().localPosition(), (Vec3{0, -0.08f, 0}));
}

TEST_F(WeaponMotionTest, ASwitchLowersTheWeaponOutOfSightAndRaisesTheNext) {
  WeaponInventory& inv = *rig.inventory;
  inv.SwitchWeapon(PlayerRig::kKnife);
  runFor(inv.lowerTime * 0.9);
  EXPECT_EQ(inv.currentWeapon, PlayerRig::kPistol);
  EXPECT_GT(sway.lowered, 0.8f);
  EXPECT_LT(rig.weapons->node().localPosition().y, rest.y - sway.switchDrop * 0.8f);
  EXPECT_GT(tilt(), sway.switchTilt * 0.8f) << "muzzle down";
  while (inv.isSwitching()) frames(1);
  frames(2);
  EXPECT_EQ(inv.currentWeapon, PlayerRig::kKnife);
  EXPECT_EQ(sway.lowered, 0);
  EXPECT_NEAR(rig.weapons->node().localPosition().y, rest.y, 0.01f) << "up again";
}

}  // namespace
}  // namespace outpost
