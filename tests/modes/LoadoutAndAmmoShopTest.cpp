/*
 * Checks which guns the player is given when a mission starts, and the in-mission sale of refills.
 * Both fixtures build the player rig on the shared mission fixture, write saved values into the
 * store, advance simulated time and then read the inventory, the labels and the store. Loadout
 * tests must write their keys before start(), and let the one-second grant and the following
 * weapon switch pass before they look. Shop tests empty or set the ammo counts by hand and run a
 * frame so that the shop reacts.
 */
#include <gtest/gtest.h>

#include "modes/BulletShop.h"
#include "modes/MissionFixture.h"
#include "modes/WeaponSystemControll.h"
#include "support/PartWayFault.h"

namespace outpost {
namespace {

class Loadout : public testing::MissionFixture {
 protected:
  void start() {
    buildPlayer();
    frames(1);
  }
  // A missing weapon fails the test even where false is expected, because the failure is recorded
  // before false is returned.
  bool owned(int listPosition) {
    const WeaponUnit* unit = rig.inventory->unitAt(listPosition);
    if (!unit) ADD_FAILURE() << "no weapon at list position " << listPosition;
    return unit && unit->haveWeapon;
  }
  // Settles the switch routine, which lowers and raises over several frames.
  void settle() { runFor(1.0); }
};

// The two runs bracket the delay: the knife is still in hand after 0.9 seconds, and the switch has
// begun by 1.1. The knife is forced in first so that a change to position 0 can be seen.
TEST_F(Loadout, AFreshInstallGrantsOnlyGunZeroAndSwitchesToItAfterOneSecond) {
  store.writeInt("Gun0", 1);
  rig = {};
  start();
  rig.inventory->currentWeapon = PlayerRig::kKnife;
  EXPECT_EQ(WeaponSystemControll::instance.get(), loadout);
  runFor(0.9);
  EXPECT_EQ(rig.inventory->currentWeapon, PlayerRig::kKnife);
  runFor(0.2);
  settle();
  EXPECT_EQ(rig.inventory->currentWeapon, 0);
  EXPECT_TRUE(owned(0));
  for (int position : {1, 4, 5, 6}) EXPECT_FALSE(owned(position)) << position;
}

// Gun numbers are not list positions: guns 0, 1 and 3 turn up at positions 0, 1 and 5. Selecting
// gun 3 must therefore end with position 5 in hand.
TEST_F(Loadout, GrantsEveryOwnedGunAndSwitchesToTheSelectedOne) {
  for (const char* key : {"Gun0", "Gun1", "Gun3"}) store.writeInt(key, 1);
  store.writeInt("Gun2", 2);  // not 1: not owned
  store.writeInt(SavedProgress::SelectedGun, 3);
  start();
  runFor(1.1);
  settle();
  for (int position : {0, 1, 5}) EXPECT_TRUE(owned(position)) << position;
  for (int position : {4, 6}) EXPECT_FALSE(owned(position)) << position;
  EXPECT_EQ(rig.inventory->currentWeapon, 5);
}

TEST_F(Loadout, TheSelectedGunIsGrantedEvenWithoutItsKey) {
  store.writeInt(SavedProgress::SelectedGun, 4);
  start();
  runFor(1.1);
  settle();
  EXPECT_TRUE(owned(6));
  EXPECT_EQ(rig.inventory->currentWeapon, 6);
}

TEST_F(Loadout, ASelectedGunOutsideTheTableIsRefusedWithOneErrorLine) {
  store.writeInt(SavedProgress::SelectedGun, 9);
  start();
  logLines();
  runFor(1.1);
  EXPECT_EQ(countLog(LogLevel::Error), 1);
}

// Here the newest component takes over the instance as soon as it is added, without a frame in
// between; the ammo shop keeps its first one instead.
TEST_F(Loadout, ANewLoadoutReplacesTheRegisteredOne) {
  start();
  auto* second = world.createObject("Second").addComponent<WeaponSystemControll>();
  EXPECT_EQ(WeaponSystemControll::instance.get(), second);
}

class AmmoShop : public testing::MissionFixture {
 protected:
  void SetUp() override {
    buildPlayer();
    SceneObject& hud = world.createObject("Shop");
    shop = hud.addComponent<BulletShop>();
    button = &world.createObject("Refill", &hud);
    shop->reloadButton = button;
    shop->totalCashText = &label("Cash", &hud);
    shop->totalCashTextAni = &label("CashAni", &hud);
    // Starts hidden, so that a refill turning it on can be observed.
    shop->totalCashTextAni->object().setActive(false);
    shop->gernadeText = &label("Grenades", &hud);
    shop->frageGernade = &rig.inventory->unitAt(PlayerRig::kGrenades)->object();
    anim = &world.createObject("GrenadeAnim", &hud);
    shop->gernadeAnim = anim;
    frames(1);
    // Taken after the first frame, so the tests change the weapon that is in hand once the scene
    // runs.
    pistol = rig.inventory->current();
    grenades = rig.inventory->unitAt(PlayerRig::kGrenades);
  }
  // Clears reserve and clip together, since one round left in either keeps the refill hidden, then
  // runs the frame in which the shop notices.
  void empty() {
    pistol->ammo = 0;
    pistol->bulletsLeft = 0;
    frames(1);
  }

  BulletShop* shop = nullptr;
  SceneObject* button = nullptr;
  SceneObject* anim = nullptr;
  WeaponUnit* pistol = nullptr;
  WeaponUnit* grenades = nullptr;
};

TEST_F(AmmoShop, StartsWithTheRefillHiddenAndRegistersTheFirstShop) {
  EXPECT_FALSE(button->activeSelf());
  EXPECT_EQ(BulletShop::m_instance.get(), shop);
  auto* later = world.createObject("Later").addComponent<BulletShop>();
  frames(1);
  EXPECT_NE(BulletShop::m_instance.get(), later);
}

TEST_F(AmmoShop, OffersTheRefillOnlyWhenClipAndReserveAreBothEmpty) {
  pistol->ammo = 0;
  pistol->bulletsLeft = 5;
  frames(1);
  EXPECT_FALSE(button->activeSelf());
  empty();
  EXPECT_TRUE(button->activeSelf());
}

TEST_F(AmmoShop, RefillNeedsTwoHundredCoins) {
  // Read before the gun is emptied, as the amount the refill has to restore.
  const int startingReserve = pistol->startingAmmo();
  empty();
  store.writeInt(SavedProgress::TotalCash, 199);
  shop->reloadThroughCashFun();
  EXPECT_EQ(store.readInt(SavedProgress::TotalCash), 199);
  EXPECT_TRUE(button->activeSelf());
  EXPECT_EQ(pistol->ammo, 0);
  EXPECT_EQ(countLog(LogLevel::Info, "I0000000000nterecting"), 1);

  // Exactly the price is enough: 200 - 200 leaves 0. The grenades start at 5, so ending at 3 shows
  // that a refill can also lower the count.
  store.writeInt(SavedProgress::TotalCash, 200);
  grenades->ammo = 5;
  shop->reloadThroughCashFun();
  EXPECT_EQ(store.readInt(SavedProgress::TotalCash), 0);
  EXPECT_EQ(pistol->ammo, startingReserve);
  EXPECT_EQ(pistol->bulletsLeft, pistol->bulletsPerClip);
  EXPECT_EQ(grenades->ammo, 3) << "set, not added";
  EXPECT_FALSE(button->activeSelf());
  EXPECT_TRUE(shop->totalCashTextAni->object().activeSelf());
  frames(1);
  EXPECT_EQ(shop->totalCashText->text, "0");
}

TEST_F(AmmoShop, ARefillReadsAndDebitsTheCoinsInOneTransaction) {
  empty();
  store.writeInt(SavedProgress::TotalCash, 450);
  auto read = [&] { return testing::savedValues(store, {"TotalCash"}); };
  // The price comes off the balance just once: 450 - 200 = 250, expected as a single write.
  EXPECT_EQ(testing::writesOfAllOrNothing(store, [&] { shop->reloadThroughCashFun(); }, read,
                                          {{"TotalCash", "250"}}),
            1);
}

TEST_F(AmmoShop, TheGrenadeLabelOffersToBuyWhenNoneAreLeft) {
  const struct {
    int grenades;
    const char* label;
    bool animShown;
  } cases[] = {{0, nullptr, true}, {-1, nullptr, true}, {2, "2", false}};
  // A negative count is treated like zero: both show the offer and the animation, while 2 shows
  // the plain number and hides the animation.
  for (const auto& c : cases) {
    grenades->ammo = c.grenades;
    frames(1);
    // nullptr: the localized offer to buy
    EXPECT_EQ(shop->gernadeText->text, c.label ? c.label : Localization::Get("购买")) << c.grenades;
    EXPECT_EQ(anim->activeSelf(), c.animShown) << c.grenades;
  }
}

}  // namespace
}  // namespace outpost
