// The spawner copies its soldier template, hands each copy its settings and starts the copy's
// spawn routine by name, a few soldiers at a time.
#include "KitScene.h"
#include "platform/kit/AgentSpawner.h"
#include "platform/kit/WaypointRoute.h"

namespace outpost {
namespace {

// Builds a three-point route, an inactive soldier template and a spawner that refers to both.
// Automatic spawning is off, so each test decides when soldiers appear.
class AgentSpawnerTest : public testing::KitFixture {
 protected:
  AgentSpawnerTest() {
    SceneObject& route = world.createObject("Route");
    for (int i = 0; i < 3; ++i)
      world.createObject("Waypoint" + std::to_string(i), &route)
          .node()
          .setPosition({float(i), 0, 5});
    patrol = route.addComponent<WaypointRoute>();

    templ = &world.createObject("SoldierTemplate");
    // An inactive template takes no part in the scene itself; its copies have to be activated by
    // the spawner.
    templ->setActive(false);
    templ->addComponent<CharacterHealth>();
    templ->addComponent<TestSoldier>()->factionNum = 2;

    SceneObject& point = world.createObject("SpawnPoint");
    point.node().setPosition({10, 0, 10});
    spawner = point.addComponent<AgentSpawner>();
    spawner->spawnOnStart = false;
    spawner->npcTemplate = Ref<SceneObject>(templ);
    spawner->huntPlayer = true;
    spawner->waypointRoute = Ref<WaypointRoute>(patrol);
    // Differs from the first index, so a copy that received the value can be told from one that
    // starts at 0.
    spawner->firstWaypoint = 2;
    // Two may live at once and three may be made in all, so a third soldier can appear only after
    // one dies.
    spawner->maxAlive = 2;
    spawner->totalToSpawn = 3;
    spawner->spawnDelay = 0.5f;
  }

  std::vector<TestSoldier*> live() {
    std::vector<TestSoldier*> out;
    for (TestSoldier* s : world.findAll<TestSoldier>())
      if (s->spawned) out.push_back(s);
    return out;
  }

  WaypointRoute* patrol = nullptr;
  SceneObject* templ = nullptr;
  AgentSpawner* spawner = nullptr;
};

TEST_F(AgentSpawnerTest, ANewSoldierGetsTheSpawnersSettingsAndItsSpawnRoutineStarted) {
  // Called directly, without the loop, so one soldier is made here and now with no delay.
  SoldierContract* made = spawner->SpawnAgent();
  ASSERT_NE(made, nullptr);
  auto* s = dynamic_cast<TestSoldier*>(made);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->object().activeInHierarchy());
  EXPECT_EQ(s->node().position(), (Vec3{10, 0, 10}));
  EXPECT_TRUE(s->spawned);
  EXPECT_TRUE(s->huntPlayer);
  EXPECT_EQ(s->waypointRoute.get(), patrol);
  EXPECT_EQ(s->firstWaypoint, 2);
  EXPECT_FALSE(s->walkOnPatrol);
  EXPECT_FALSE(s->standWatch);
  EXPECT_EQ(s->spawner.get(), spawner);
  EXPECT_EQ(s->spawnRoutinesStarted, 1);
  EXPECT_FALSE(templ->activeSelf());  // the template stays put away
  // The route took its children in order.
  ASSERT_EQ(patrol->count(), 3);
  EXPECT_EQ(patrol->at(1)->position(), (Vec3{1, 0, 5}));
  // Indexes start at 0, so 3 is one past the last waypoint and gives null rather than wrapping
  // round.
  EXPECT_EQ(patrol->at(3), nullptr);
}

TEST_F(AgentSpawnerTest, ItKeepsToItsLimitsAndReplacesTheFallen) {
  // The loop makes its first soldier before its first wait, so one is there without any frame
  // having run.
  spawner->startRoutine("SpawnLoop");
  EXPECT_EQ(live().size(), 1u);
  runFor(0.55);
  EXPECT_EQ(live().size(), 2u);
  runFor(2);
  EXPECT_EQ(spawner->spawnedCount(), 2);  // two alive at most
  // More than the soldier's health, so it dies and frees a place. The loop keeps running while the
  // limit is reached and fills the place within one delay.
  live().front()->object().getComponent<CharacterHealth>()->Damage(200);
  runFor(0.55);
  EXPECT_EQ(spawner->spawnedCount(), 3);
  EXPECT_EQ(spawner->aliveCount(), 2);
  // This death frees a place too, but three have been made, so the loop ends instead of replacing
  // the soldier.
  live().back()->object().getComponent<CharacterHealth>()->Damage(200);
  runFor(2);
  EXPECT_EQ(spawner->spawnedCount(), 3);  // all it was to make
  EXPECT_FALSE(spawner->isRoutineRunning("SpawnLoop"));
}

}  // namespace
}  // namespace outpost
