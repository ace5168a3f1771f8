// Health pickups and explosive objects, and the objective hook they call.
#include "KitScene.h"
#include "platform/kit/ExplosiveObject.h"
#include "platform/kit/HealthPickup.h"
#include "platform/kit/PlayerVitals.h"

namespace outpost {
namespace {

// Uses pickups and damages explosive objects directly, then checks hit points, sounds, what is
// left in the scene and which game hooks were called. The hooks land in the fixture's list of
// calls, which is filled only after recordHooks() has run, so each test calls that first or right
// after making the player. Removal and blasts take effect over later frames, so frames are run
// before those results are read.
class PickupAndExplosiveTest : public testing::KitFixture {
 protected:
  HealthPickup& pickup(bool removable) {
    SceneObject& o = world.createObject("Medkit");
    auto* p = o.addComponent<HealthPickup>();
    p->healAmount = 25;
    p->removeOnUse = removable;
    p->pickupSound = "heal.wav";
    p->fullSound = "full.wav";
    return *p;
  }
};

TEST_F(PickupAndExplosiveTest, APickupHealsOnlyAHurtPlayerButARemovableOneIsAlwaysTaken) {
  struct Case {
    const char* what;
    float hitPoints;
    bool removable;
    float after;
    const char* sound;
    bool removed;
    int objectives;
  };
  // A hurt player gains 25, so 50 becomes 75, while 90 + 25 = 115 is held at 100. At full health
  // only the removable kit is used up, and the fixed one plays the other sound.
  const Case cases[] = {
      {"full, removable: taken, so its objective can be done", 100, true, 100, "heal.wav", true, 1},
      {"full, fixed", 100, false, 100, "full.wav", false, 0},
      {"hurt, removable", 50, true, 75, "heal.wav", true, 1},
      {"hurt, fixed", 50, false, 75, "heal.wav", false, 0},
      {"nearly full: capped", 90, true, 100, "heal.wav", true, 1},
  };
  PlayerRig rig = player();
  recordHooks();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls.clear();
    // One player serves all rows, so sounds, calls and hit points are set afresh; the check for
    // exactly one sound depends on it.
    KitSounds::of(world).clearRecent();
    rig.vitals->setHitPoints(c.hitPoints);
    HealthPickup& p = pickup(c.removable);
    // The reference turns empty once the object is destroyed, so it can be tested after the kit
    // may be gone.
    Ref<SceneObject> kit(&p.object());
    p.UseObject();
    frames(1);
    EXPECT_FLOAT_EQ(rig.vitals->hitPoints(), c.after);
    ASSERT_EQ(sounds().size(), 1u);
    EXPECT_EQ(sounds().front(), c.sound);
    EXPECT_EQ(!kit, c.removed);
    EXPECT_EQ(int(calls.size()), c.objectives);
    // A fixed kit is still there and has to be cleared away before the next row.
    if (kit) world.destroy(*kit);
    frames(1);
  }
}

TEST_F(PickupAndExplosiveTest, ADestroyObjectiveReportsEveryHitAtZeroOrBelowAndNeverBlowsUp) {
  recordHooks();
  SceneObject& tower = world.createObject("RadioTower");
  // The tag decides how the object behaves: with it, hits at zero or below are reported to the
  // objective hook and there is no blast.
  tower.setTag("Destroy");
  SceneObject& wreck = world.createObject("Wreck", &tower);
  // The wreck starts hidden, so that its appearing can be seen when the hit points reach zero.
  wreck.setActive(false);
  auto* objective = tower.addComponent<ExplosiveObject>();
  objective->hitPoints = 100;
  TestSoldier& nearby = soldier({1, 0, 0});

  objective->ApplyDamage(60);  // 40 left
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(wreck.activeSelf());
  objective->ApplyDamage(40);  // exactly 0
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_TRUE(wreck.activeSelf());
  objective->ApplyDamage(5);  // below: reported again
  objective->ApplyDamage(5);
  // One report at exactly 0 and one for each of the two hits below it: 1 + 2 = 3.
  EXPECT_EQ(calls.size(), 3u);
  // Leaves time for a delayed blast to show itself; the soldier 1 m away must come through with
  // all 100 hit points.
  runFor(1);
  EXPECT_FALSE(objective->detonated());
  EXPECT_TRUE(tower.alive());
  EXPECT_FLOAT_EQ(nearby.object().getComponent<CharacterHealth>()->hitPoints, 100);
}

TEST_F(PickupAndExplosiveTest, AnExplosiveBarrelBlowsUpOnceAndHurtsWhatIsInRange) {
  recordHooks();
  SceneObject& barrel = world.createObject("Barrel");
  barrel.node().setPosition({0, 0.5f, 0});
  barrel.addComponent<BoxCollider>()->setSize({0.6f, 1, 0.6f});
  auto* e = barrel.addComponent<ExplosiveObject>();
  e->hitPoints = 30;
  e->radius = 5;
  e->damage = 100;
  TestSoldier& close = soldier({2, 0, 0}, 2, "Close");
  TestSoldier& far = soldier({9, 0, 0}, 2, "Far");
  Ref<SceneObject> alive(&barrel);

  e->ApplyDamage(40);
  // The first hit already took it from 30 to -10. The blast comes later, so the barrel is still
  // there to take this second hit.
  e->ApplyDamage(40);  // already going off: no second blast
  runFor(0.5);
  EXPECT_FALSE(alive);
  const float closeHp = close.object().getComponent<CharacterHealth>()->hitPoints;
  EXPECT_LT(closeHp, 60);  // 2 m of 5: well over half the blast
  EXPECT_GT(closeHp, 0);
  EXPECT_FLOAT_EQ(far.object().getComponent<CharacterHealth>()->hitPoints, 100);
  EXPECT_TRUE(calls.empty());  // only "Destroy" objectives report
}

}  // namespace
}  // namespace outpost
