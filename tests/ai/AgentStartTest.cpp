// A soldier comes into the scene: whether it exists at all, who starts it, where it stands
// when there is no navmesh, and which behaviour it hands over to.
#include <gtest/gtest.h>

#include "AiScene.h"

namespace outpost::testing {
namespace {

class AgentStartTest : public AiScene {};

// Each chance runs with five seeds, so a value at or beyond either bound has to give the same
// outcome whatever the random numbers are.
TEST_F(AgentStartTest, RandomSpawnChanceKeepsOrRemovesTheSoldierAtStartWithinItsBounds) {
  struct Case {
    float chance;
    bool kept;
  } cases[] = {{1.0f, true}, {1.5f, true}, {0.0f, false}, {-0.5f, false}};
  bake();
  int n = 0;
  for (const Case& c : cases) {
    for (int seed = 0; seed < 5; ++seed) {
      world.random().seed(seed);
      // A fresh name for each soldier, so the lookup below cannot find one kept from an earlier
      // round.
      const std::string name = "Soldier" + std::to_string(n++);
      soldier(
          {0, 0, 0}, 0, [&](AI& ai) { ai.randomSpawnChance = c.chance; }, name);
      frames(2);
      EXPECT_EQ(world.findByName(name) != nullptr, c.kept) << "chance " << c.chance;
    }
  }
  // Removed soldiers stay listed in the roster but count as absent.
  EXPECT_EQ(roster().agents.size(), 20u);
  EXPECT_EQ(roster().liveCount(), 10);
}

// Two soldiers differ only in place and in the spawned flag. The first runs SpawnNPC after one
// frame and has moved on to StandWatch half a second later; the other must start neither by
// itself.
TEST_F(AgentStartTest, ASpawnedSoldierWaitsForItsSpawnerToStartIt) {
  bake();
  AI& own = soldier({0, 0, 0});
  AI& spawned = soldier({3, 0, 0}, 0, [](AI& ai) { ai.spawned = true; });
  frames(1);
  EXPECT_TRUE(own.isRoutineRunning("SpawnNPC"));
  EXPECT_FALSE(spawned.isRoutineRunning("SpawnNPC"));
  runFor(0.5);
  EXPECT_TRUE(own.isRoutineRunning("StandWatch"));
  EXPECT_FALSE(spawned.isRoutineRunning("StandWatch"));
}

TEST_F(AgentStartTest, ASoldierOffTheNavmeshSaysSoOnceAndStaysInert) {
  bake();
  // Placed far outside the baked ground, so no navmesh lies beneath it.
  AI& lost = soldier({300, 0, 300});
  runFor(1);
  EXPECT_EQ(countLog(LogLevel::Info, AI::kNoNavMeshLine), 1);
  EXPECT_NE(world.findByName("Soldier"), nullptr);
  for (const char* r : {"StandWatch", "Patrol", "AttackTarget", "PlayFootSteps"})
    EXPECT_FALSE(lost.isRoutineRunning(r)) << r;
  // Still 0, which shows that spawning was never completed.
  EXPECT_EQ(lost.spawnTime, 0);
}

TEST_F(AgentStartTest, AHunterTurnsHostileAndChasesThePlayerForeverEvenUnseen) {
  // Spans x from -10 to 10 halfway between the two, so it blocks the straight line and has to be
  // walked around.
  box("Wall", {0, 1.5f, 10}, {20, 3, 1});
  bake();
  player({0, 0, 20});
  AI& hunter = soldier({0, 0, 0}, 0, [](AI& ai) {
    // The faction and standWatch are set against the expected result: hunting must override both.
    ai.factionNum = 1;
    ai.huntPlayer = true;
    ai.standWatch = true;
  });
  runFor(1);
  EXPECT_EQ(hunter.factionNum, 2);
  EXPECT_EQ(hunter.attackRange, 2048);
  EXPECT_TRUE(hunter.isRoutineRunning("AttackTarget"));
  EXPECT_FALSE(hunter.isRoutineRunning("StandWatch"));
  EXPECT_FALSE(hunter.isRoutineRunning("Patrol"));
  // Long past the 6 s search memory it still runs after the player, around the wall.
  runFor(12);
  EXPECT_TRUE(hunter.isRoutineRunning("AttackTarget"));
  EXPECT_EQ(hunter.target.get(), &rig.player->node());
  // They start 20 units apart, so less than 16 proves that the hunter has closed in and is not
  // merely running its routine.
  EXPECT_LT(distance(hunter.node().position(), rig.player->node().position()), 16.0f);
}

// Patrol needs a route, a first waypoint within it and standWatch off. The cases break one
// condition at a time: standWatch on, no route, and waypoint 7 on a route of three. In the valid
// case, first waypoint 2 leads to route->at(1).
TEST_F(AgentStartTest, TheRouteAndStandWatchChooseBetweenGuardAndPatrol) {
  bake();
  SceneObject& routeObj = world.createObject("Route");
  auto* route = routeObj.addComponent<WaypointRoute>();
  for (int i = 0; i < 3; ++i) {
    SceneObject& w = world.createObject("W" + std::to_string(i), &routeObj);
    w.node().setPosition({float(5 * i), 0, 10});
    route->waypoints.emplace_back(&w.node());
  }
  struct Case {
    bool standWatch;
    bool withRoute;
    int firstWaypoint;
    const char* routine;
  } cases[] = {{false, true, 2, "Patrol"},
               {true, true, 2, "StandWatch"},
               {false, false, 1, "StandWatch"},
               {false, true, 7, "StandWatch"}};
  int n = 0;
  for (const Case& c : cases) {
    // Each soldier stands 3 units further along z, from -10 to -1, so they do not share a spot.
    const Vec3 feet{-10, 0, float(-10 + 3 * n)};
    const std::string name = "Soldier" + std::to_string(n++);
    AI& ai = soldier(
        feet, 0,
        [&](AI& a) {
          a.standWatch = c.standWatch;
          if (c.withRoute) a.waypointRoute = Ref<WaypointRoute>(route);
          a.firstWaypoint = c.firstWaypoint;
        },
        name);
    const Vec3 post = ai.node().position();
    runFor(0.3);
    EXPECT_TRUE(ai.isRoutineRunning(c.routine)) << n;
    if (std::string(c.routine) == "Patrol") {
      // A patrolling soldier takes its waypoint as start position, while a guard keeps the post
      // where it was placed.
      EXPECT_EQ(ai.curWayPoint.get(), route->at(1));
      EXPECT_EQ(ai.startPosition, route->at(1)->position());
    } else {
      EXPECT_EQ(ai.startPosition, post);
    }
  }
}

TEST_F(AgentStartTest, GoToPositionStopsARunningTurnAtItsNextFrame) {
  bake();
  // Marked as spawned so that no behaviour of its own starts and interferes with the turn.
  AI& ai = soldier({0, 0, 0}, 0, [](AI& a) { a.spawned = true; });
  frames(1);
  ai.startTurn({10, 0, 10}, 1, 5, false);
  frames(2);
  // Without a turn in progress the checks below would pass without proving anything.
  ASSERT_TRUE(ai.turning);
  ai.GoToPosition({4, 0, 4}, true);
  EXPECT_TRUE(ai.orderedMove);
  EXPECT_EQ(ai.startPosition, (Vec3{4, 0, 4}));
  // The order only requests the stop; the turn ends on its next frame and clears the request flag
  // as well.
  frames(1);
  EXPECT_FALSE(ai.turning);
  EXPECT_FALSE(ai.cancelRotate);
}

// The flag is on after the first call and off after the second and third, while animInitialized
// stays set.
TEST_F(AgentStartTest, InitializeAnimLatchesOnceThenStaysOff) {
  bake();
  AI& ai = soldier({0, 0, 0}, 0, [](AI& a) { a.spawned = true; });
  ai.InitializeAnim();
  EXPECT_TRUE(ai.animInit);
  ai.InitializeAnim();
  EXPECT_FALSE(ai.animInit);
  ai.InitializeAnim();
  EXPECT_FALSE(ai.animInit);
  EXPECT_TRUE(ai.animInitialized);
  // Any node will do as a target here; changing faction must drop it.
  ai.target = Ref<Node>(&ai.node());
  ai.ChangeFaction(3);
  EXPECT_EQ(ai.factionNum, 3);
  EXPECT_FALSE(ai.target);
}

}  // namespace
}  // namespace outpost::testing
