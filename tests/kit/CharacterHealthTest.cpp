// A soldier's health: the on-death event, what dies with the soldier, and the retaliation
// writes its brain relies on.
#include "KitScene.h"
#include "platform/engine/navigation/NavAgent.h"
#include "platform/indicator/IndicatorTarget.h"
#include "platform/kit/AgentSpawner.h"
#include "platform/kit/PlayerWalker.h"

namespace outpost {

// Stands in for the mission manager: the scene wires its EnemyKilled to the on-death event.
class KillCounter : public Component {
 public:
  int kills = 0;
  void EnemyKilled() { ++kills; }
  static void describe(TypeBuilder<KillCounter>& t) {
    // The scene-wired listener in the first test looks this handler up by name, so the string here
    // must match the one given there; renaming only one of them breaks the link.
    t.method("EnemyKilled", &KillCounter::EnemyKilled);
  }
};
OUTPOST_COMPONENT(KillCounter);

namespace {

class CharacterHealthTest : public testing::KitFixture {
 protected:
  // Dereferences without a check, which holds because soldier() puts a CharacterHealth on every
  // soldier it makes.
  CharacterHealth& healthOf(SoldierContract& s) {
    return *s.object().getComponent<CharacterHealth>();
  }
};

TEST_F(CharacterHealthTest, TheOnDeathEventFiresOnceOnTheHitThatCrossesZero) {
  SceneObject& manager = world.createObject("LevelManager");
  auto* counter = manager.addComponent<KillCounter>();
  TestSoldier& s = soldier({5, 0, 0});
  CharacterHealth& h = healthOf(s);
  // This listener is wired as data, by object, component name and method name, while the one added
  // below is a plain callback. The two counts show that one death reaches both kinds.
  h.onDeath.listeners.push_back({Ref<SceneObject>(&manager), "KillCounter", "EnemyKilled", ""});
  int heard = 0;
  bool indicatorGoneFirst = false;
  auto* indicator = s.object().addComponent<IndicatorTarget>();
  // The callback captures locals by reference, so damage may reach this soldier only while the
  // test body is still running.
  h.onDeath.addListener([&] {
    ++heard;
    indicatorGoneFirst = !indicator->isActiveAndEnabled();
  });

  // A soldier has 100 hit points here: 100 - 60 = 40, then 40 - 39 = 1, so the soldier is one
  // point from death and nothing may have fired.
  h.ApplyDamage(60, {});
  h.ApplyDamage(39, {});
  EXPECT_EQ(heard, 0);
  h.ApplyDamage(1, {});  // exactly 0
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(counter->kills, 1);
  EXPECT_TRUE(indicatorGoneFirst);
  h.ApplyDamage(50, {});  // the body takes more hits: nothing more
  h.ApplyDamage(50, DamageSource::player({}));
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(counter->kills, 1);
  // Two more hits of 50 would give -100 if they still counted; staying at 0 shows that a dead
  // body's hit points are left alone.
  EXPECT_FLOAT_EQ(h.hitPoints, 0);
}

TEST_F(CharacterHealthTest, ADeadSoldierIsSilencedTakenOffTheRosterAndItsSpawnerAndLiesStill) {
  TestSoldier& s = soldier({5, 0, 0});
  auto* agent = s.object().addComponent<NavAgent>();
  SceneObject& spawnPoint = world.createObject("Spawner");
  auto* spawner = spawnPoint.addComponent<AgentSpawner>();
  // With spawning at start turned off, the explicit SpawnAgent() call is the only one, and the
  // counts below stay at one.
  spawner->spawnOnStart = false;
  // Hands back the soldier already built instead of making another, so the spawner and the roster
  // both hold the same soldier when it dies.
  spawner->makeAgent = [&](AgentSpawner&, Vec3, Quat) { return &s.object(); };
  ASSERT_EQ(spawner->SpawnAgent(), &s);
  ASSERT_EQ(spawner->aliveCount(), 1);
  ASSERT_EQ(roster().liveCount(), 1);

  healthOf(s).ApplyDamage(150, {});
  EXPECT_TRUE(s.voiceStopped);
  EXPECT_EQ(roster().agents.size(), 0u);
  EXPECT_EQ(spawner->spawnedAgents().size(), 0u);
  EXPECT_FALSE(s.isActiveAndEnabled());  // its brain thinks no more
  EXPECT_FALSE(s.object().getComponent<AgentWeapon>()->isActiveAndEnabled());
  EXPECT_FALSE(agent->isActiveAndEnabled());
  // The body needs time to topple; right after the hit it has not yet lain down.
  runFor(2);
  EXPECT_TRUE(s.object().alive());                  // the body stays
  EXPECT_LT(dot(s.node().up(), Vec3::up()), 0.1f);  // lying down
}

TEST_F(CharacterHealthTest, RetaliationFollowsTheSixtyFivePercentRule) {
  PlayerRig rig = player({0, 0, -10});
  struct Case {
    const char* what;
    float hpBefore;  // of 100
    DamageSource::Kind attacker;
    int attackerFaction;
    bool ignoreFriendlyFire, hunter, alreadyDamaged;
    bool retaliates;
  };
  using K = DamageSource::Kind;
  // Each row takes a hit of 5. The row at 65 ends at 60 and still must not retaliate, while the
  // row at 64 must, so the rule goes by the hit points before the hit.
  const Case cases[] = {
      {"healthy, hit by the player", 100, K::Player, 0, false, false, false, false},
      {"at 65 %, hit by the player", 65, K::Player, 0, false, false, false, false},
      {"below 65 %, hit by the player", 64, K::Player, 0, false, false, false, true},
      {"below, but ignores friendly fire", 50, K::Player, 0, true, false, false, false},
      {"below, but a hunter", 50, K::Player, 0, false, true, false, false},
      {"below, but already retaliating", 50, K::Player, 0, false, false, true, false},
      {"below, hit by an enemy soldier", 50, K::Soldier, 3, false, false, false, true},
      {"below, hit by a comrade", 50, K::Soldier, 1, false, false, false, false},
      {"below, caught in a blast", 50, K::Explosion, 0, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The soldier under test has faction 1, so a shooter of faction 3 is an enemy and one of
    // faction 1 a comrade. In the player and blast rows the shooter only stands by.
    TestSoldier& s = soldier({0, 0, 0}, 1, "Ally");
    TestSoldier& shooter = soldier({10, 0, 0}, c.attackerFaction, "Shooter");
    s.ignoreFriendlyFire = c.ignoreFriendlyFire;
    s.huntPlayer = c.hunter;
    s.damaged = c.alreadyDamaged;
    CharacterHealth& h = healthOf(s);
    frames(1);  // starting hit points are taken when the soldier starts
    h.hitPoints = c.hpBefore;
    // No frame runs between this reading and the hit, so the recorded attack time can be compared
    // exactly.
    const double before = world.time().now;
    DamageSource src;
    src.kind = c.attacker;
    if (c.attacker == K::Soldier) src.soldier = Ref<SoldierContract>(&shooter);
    h.ApplyDamage(5, src);
    EXPECT_DOUBLE_EQ(s.attackedTime, before);  // every hit while alive
    // The flag was already true in the row that is already retaliating, so there it shows nothing
    // new; the empty target checked further down tells that the hit was ignored.
    EXPECT_EQ(s.damaged, c.retaliates || c.alreadyDamaged);
    if (c.retaliates && c.attacker == K::Player) {
      EXPECT_EQ(s.target.get(), &rig.player->node());
      EXPECT_FLOAT_EQ(s.targetEyeHeight, 0.25f * rig.walker->capsuleHeight());
      EXPECT_TRUE(s.playerAttacked);
      // A soldier attacker fills this reference as well as the target; for the player it has to
      // stay empty.
      EXPECT_FALSE(s.TargetAIComponent);
    } else if (c.retaliates) {
      EXPECT_EQ(s.target.get(), &shooter.node());
      EXPECT_EQ(s.TargetAIComponent.get(), &shooter);
      EXPECT_FLOAT_EQ(s.targetEyeHeight, shooter.eyeHeight);
      EXPECT_FALSE(s.playerAttacked);
    } else {
      EXPECT_FALSE(s.target);
      EXPECT_FALSE(s.playerAttacked);
    }
    // Both soldiers leave before the next row, so no earlier target, body or roster entry carries
    // over into it.
    world.destroy(s.object());
    world.destroy(shooter.object());
    frames(1);
  }
}

TEST_F(CharacterHealthTest, AKnifeFromBehindHitsThirtyTwoTimesUnlessTheBlowKillsAnyway) {
  struct Case {
    const char* what;
    bool behind, melee;
    float damage, left;
  };
  // From behind, the knife does 2 × 32 = 64 and leaves 100 - 64 = 36. A blow of 150 is enough by
  // itself, so it is not multiplied: 100 - 150 = -50, where 150 × 32 would leave -4700. Hit points
  // may therefore end below zero.
  const Case cases[] = {
      {"knife from behind", true, true, 2, 100 - 64},
      {"knife from the front", false, true, 2, 98},
      {"gun from behind", true, false, 2, 98},
      {"knife from behind that kills outright", true, true, 150, -50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestSoldier& s = soldier({0, 0, 0});
    // The flag is set by hand, so the rows need no player standing behind the soldier.
    s.playerIsBehind = c.behind;
    healthOf(s).ApplyDamage(c.damage, DamageSource::player({}, c.melee));
    EXPECT_FLOAT_EQ(healthOf(s).hitPoints, c.left);
    world.destroy(s.object());
    frames(1);
  }
}

}  // namespace
}  // namespace outpost
