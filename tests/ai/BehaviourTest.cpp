// The guard, patrol, chase and attack routines, and the movement and animation they drive.
#include <gtest/gtest.h>

#include "AiScene.h"

namespace outpost::testing {
namespace {

// Runs a soldier's routines against a small baked scene and checks the pose, speed, timers and
// post they leave behind. Tests of a whole routine let the soldier start by itself and poll with
// runUntil; tests of one method or routine take a soldier from inert and call or start that piece
// directly. Walls go in before bake so that the navmesh knows them, and the player is built before
// anything moves it. Time passes only inside frames, runFor and runUntil, so values read between
// those calls belong to the same instant.
class BehaviourTest : public AiScene {
 protected:
  // Needs player() to have built the rig. The player's node sits 0.91 above its feet, so feet at z
  // 20 put the node at (0, 0.91, 20).
  void placePlayer(Vec3 feet) { rig.player->node().setPosition(feet + Vec3{0, 0.91f, 0}); }
  // An unstarted soldier: only what a test calls runs.
  AI& inert(Vec3 feet = {}, float yaw = 0) {
    // The flag has to be set in the setup callback, which runs while the object is still inactive;
    // set after waking it would come too late to hold the soldier back.
    AI& ai = soldier(feet, yaw, [](AI& a) { a.spawned = true; });
    frames(1);
    return ai;
  }
};

// The player stands about 27.2 m away and 17 degrees to the side of the guard's facing, so the
// guard has to both run and turn before the final checks can hold.
TEST_F(BehaviourTest, AGuardSeesThePlayerChasesTurnsStopsInRangeAndShoots) {
  bake();
  player({8, 0, 26});
  AI& guard = soldier({0, 0, 0}, 0, [](AI& a) { a.standWatch = true; });
  expectGuardSeesChasesAndShoots(guard);
}

TEST_F(BehaviourTest, AChaseOfAHiddenTargetEndsSixSecondsAfterTheLastSighting) {
  box("Wall", {0, 1.5f, 12}, {30, 3, 1});
  bake();
  player({0, 0, 10});
  AI& guard = soldier({0, 0, 0}, 0, [](AI& a) {
    a.standWatch = true;
    a.runSpeed = 0.01f;  // it stays put, so the wall keeps hiding the player
    a.walkSpeed = 0.005f;
  });
  ASSERT_TRUE(runUntil(3, [&] { return guard.targetVisible; }));
  runFor(0.3);
  // The wall fills z 11.5 to 12.5, so moving the player from z 10 to z 20 puts it between them
  // without touching the guard.
  placePlayer({0, 0, 20});
  ASSERT_TRUE(runUntil(1, [&] { return !guard.targetVisible && guard.timeout > now(); }));
  // Each sighting sets timeout six seconds ahead, so subtracting 6 recovers its moment. Reading it
  // only once sight is lost gives the last sighting; the 0.7 s of slack below lets the routine
  // notice the expiry a little late.
  const double lastSighting = guard.timeout - 6;
  ASSERT_TRUE(runUntil(8, [&] { return !guard.target; }));
  EXPECT_GE(now(), lastSighting + 6);
  EXPECT_LT(now(), lastSighting + 6.7);
  EXPECT_FALSE(guard.heardPlayer);
  EXPECT_FALSE(guard.alertTaunt);
  // The guard routine goes on afterwards.
  EXPECT_TRUE(guard.isRoutineRunning("StandWatch"));
}

TEST_F(BehaviourTest, AShotWindsUpFiresAndRecoversThenKeepsTheSoldierBusyForTwoSeconds) {
  bake();
  player({0, 0, 8});
  AI& ai = inert();
  // An inert soldier perceives nothing by itself, so the test supplies the target and the point to
  // shoot at.
  ai.target = Ref<Node>(&rig.player->node());
  ai.lastVisibleTargetPosition = rig.player->node().position();
  const double start = now();
  // Shoot runs up to its first wait inside this call: the two checks that follow see its effects
  // before any frame has passed.
  ai.startRoutine("Shoot", ai.Shoot());
  EXPECT_FALSE(ai.attackFinished);
  EXPECT_EQ(animState(ai), AI::kAttack);
  runFor(0.3);
  EXPECT_LT(ai.agentWeapon->lastFireTime(), start);  // still winding up
  runFor(0.1);
  EXPECT_GE(ai.agentWeapon->lastFireTime(), start + 0.34);
  const double fired = ai.agentWeapon->lastFireTime();
  // The busy time counts from the shot, not from the start of the wind-up: a shot at 0.35 s keeps
  // the soldier busy until 2.35 s.
  EXPECT_NEAR(ai.attackTime, fired + 2, 0.03);
  ASSERT_TRUE(runUntil(1.2, [&] { return ai.attackFinished; }));
  EXPECT_GE(now() - fired, 0.34);
  EXPECT_LE(now() - fired, 0.35 + 0.75 + 0.03);
  EXPECT_EQ(animState(ai), AI::kIdle);

  // Busy: standing keeps the walk pose until two seconds after the shot.
  ai.animController->SetInt("AnimState", AI::kWalk);
  ai.SetSpeed(0);
  EXPECT_EQ(animState(ai), AI::kWalk);
  EXPECT_EQ(ai.stepInterval, -1);
  runFor(fired + 2.05 - now());
  ai.SetSpeed(0);
  EXPECT_EQ(animState(ai), AI::kIdle);
}

TEST_F(BehaviourTest, SetSpeedGivesWalkRunOrIdleFromTheSpeedAndThePath) {
  bake();
  AI& ai = inert();
  ai.walkStepTime = 0.6f;
  ai.runStepTime = 0.3f;
  struct Case {
    float speed;
    bool path;
    int state;
    // A speed of exactly 1 still walks and 1.01 runs. Without a path the result is idle at any
    // speed. The two step times differ, so the interval also shows which gait was chosen.
    float interval;
  } cases[] = {{1.0f, true, AI::kWalk, 0.6f}, {1.01f, true, AI::kRun, 0.3f},
               {6.0f, true, AI::kRun, 0.3f},  {0.0f, true, AI::kIdle, -1},
               {6.0f, false, AI::kIdle, -1},  {1.0f, false, AI::kIdle, -1}};
  for (const Case& c : cases) {
    if (c.path)
      ai.agent->setDestination({10, 0, 10});
    else
      ai.agent->resetPath();
    ai.SetSpeed(c.speed);
    EXPECT_EQ(animState(ai), c.state) << c.speed << " path " << c.path;
    EXPECT_EQ(ai.stepInterval, c.interval) << c.speed << " path " << c.path;
  }
}

TEST_F(BehaviourTest, WaypointsAreVisitedBackAndForthWithoutRepeatingAnEnd) {
  bake();
  AI& ai = inert();
  SceneObject& routeObj = world.createObject("Route");
  auto* route = routeObj.addComponent<WaypointRoute>();
  for (int i = 0; i < 4; ++i)
    route->waypoints.emplace_back(&world.createObject("W" + std::to_string(i), &routeObj).node());
  ai.waypointRoute = Ref<WaypointRoute>(route);
  auto visit = [&](int count, int steps) {
    // Only shrinking is valid here: growing the list would add empty references. That is why the
    // four-waypoint visit comes before the two-waypoint one.
    route->waypoints.resize(count);
    // The direction is kept on the soldier between picks, so a visit that ended while going back
    // would otherwise start the next one backwards.
    ai.countBackwards = false;
    std::vector<int> order{1};
    int n = 0;
    for (int i = 0; i < steps; ++i) {
      // With four waypoints the indices run 0, 1, 2, 3, 2, 1, 0, 1: the direction flips at an end
      // and the end itself is not picked twice. The recorded order is one higher.
      n = route->indexOf(ai.PickNextWaypoint(route->at(n), n));
      order.push_back(n + 1);
    }
    return order;
  };
  EXPECT_EQ(visit(4, 7), (std::vector<int>{1, 2, 3, 4, 3, 2, 1, 2}));
  EXPECT_EQ(visit(2, 4), (std::vector<int>{1, 2, 1, 2, 1}));
}

TEST_F(BehaviourTest, APatrolOnceRouteEndsAtItsLastWaypointWithThePostMovedThere) {
  bake();
  SceneObject& routeObj = world.createObject("Route");
  auto* route = routeObj.addComponent<WaypointRoute>();
  for (int i = 0; i < 2; ++i) {
    SceneObject& w = world.createObject("W" + std::to_string(i), &routeObj);
    // The waypoints lie at z 4 and z 10, so the walk takes a little over three seconds at speed 3,
    // well inside the 15 allowed.
    w.node().setPosition({0, 0, 4.0f + 6 * i});
    route->waypoints.emplace_back(&w.node());
  }
  AI& ai = soldier({0, 0, 0}, 0, [&](AI& a) {
    a.waypointRoute = Ref<WaypointRoute>(route);
    a.patrolOnce = true;
    a.walkSpeed = 3;
  });
  ASSERT_TRUE(runUntil(15, [&] { return ai.isRoutineRunning("StandWatch"); }));
  EXPECT_FALSE(ai.isRoutineRunning("Patrol"));
  // The post is the waypoint's own position, not the spot where the soldier happened to stop, so
  // the comparison can be exact.
  EXPECT_EQ(ai.startPosition, route->at(1)->position());
  runFor(1);
  EXPECT_EQ(animState(ai), AI::kIdle);
}

TEST_F(BehaviourTest, AFollowerRunsWhenFarKeepsRunningTwoSecondsThenWalksAndStopsClose) {
  bake();
  player({0, 0, 8});
  AI& ally = soldier({0, 0, 0}, 0, [](AI& a) {
    a.factionNum = 1;
    a.followPlayer = true;
    a.standWatch = true;
  });
  ASSERT_TRUE(runUntil(2, [&] { return ally.speedAmt == ally.runSpeed; }));
  // Keep the player 4 m ahead: between one and two arrival radii.
  auto keepAhead = [&](float metres) {
    // The soldier's own height is taken off because placePlayer expects feet on the floor and adds
    // the player's offset itself.
    placePlayer(ally.node().position() + Vec3{0, 0, metres} - Vec3{0, ally.node().position().y, 0});
  };
  keepAhead(4);
  const double ranAt = ally.lastRunTime;
  double walkedAt = -1;
  for (int i = 0; i < 160 && walkedAt < 0; ++i) {
    // The gap is restored before each frame, since the soldier's own running would otherwise close
    // it and end the run for a different reason.
    keepAhead(4);
    frames(1);
    if (ally.speedAmt == ally.walkSpeed) walkedAt = now();
  }
  ASSERT_GT(walkedAt, 0);
  EXPECT_GT(walkedAt, ranAt + 2);
  EXPECT_LT(walkedAt, ranAt + 2.7);
  keepAhead(1.5f);
  ASSERT_TRUE(runUntil(1, [&] {
    keepAhead(1.5f);
    return ally.speedAmt == 0;
  }));
}

TEST_F(BehaviourTest, UseCommandsToggleOnceWithinHalfASecondAndTheThirtyFourthQuickUseJokes) {
  bake();
  player({0, 0, 4});
  AI& ally = soldier({0, 0, 0}, 0, [](AI& a) {
    a.spawned = true;
    a.factionNum = 1;
    a.followOnUse = true;
    a.jokeFx = "synth:taunt:3";
  });
  frames(1);
  runFor(1);
  ally.CommandNPC();
  EXPECT_TRUE(ally.followPlayer);
  runFor(0.2);
  ally.CommandNPC();
  EXPECT_TRUE(ally.followPlayer);  // locked out
  runFor(0.4);
  // This is 0.4 s after the ignored use but 0.6 s after the accepted one, so it toggles only
  // because an ignored use does not restart the lockout.
  ally.CommandNPC();
  EXPECT_FALSE(ally.followPlayer);
  EXPECT_EQ(ally.startPosition, ally.node().position());

  runFor(1);  // a pause resets the count
  ally.CommandNPC();
  EXPECT_EQ(ally.jokeCount, 0);
  // Uses 0.1 s apart mostly fall inside the lockout, yet each one counts. The use after the pause
  // left the count at 0, so these bring it to 33 and the next one plays the joke and clears it.
  for (int i = 1; i <= 33; ++i) {
    runFor(0.1);
    ally.CommandNPC();
    EXPECT_EQ(ally.jokeCount, i);
  }
  runFor(0.1);
  ally.CommandNPC();
  EXPECT_EQ(ally.jokeCount, 0);
  EXPECT_EQ(ally.jokePlaying, now());

  // followOnUse is on here too, so the faction alone makes this soldier refuse.
  AI& enemy = soldier(
      {5, 0, 0}, 0,
      [](AI& a) {
        a.spawned = true;
        a.followOnUse = true;
        a.factionNum = 2;
      },
      "Enemy");
  frames(1);
  enemy.CommandNPC();
  EXPECT_FALSE(enemy.followPlayer);
}

TEST_F(BehaviourTest, TheModelYawReachesNinetyDegreesInHalfASecond) {
  bake();
  AI& ai = inert();
  ai.movingYaw = 90;
  ai.stepInterval = 1;
  ai.startRoutine("UpdateModelYaw", ai.UpdateModelYaw());
  runFor(0.25);
  EXPECT_NEAR(ai.yawAmt, 45, 5);
  runFor(0.25);
  EXPECT_NEAR(ai.yawAmt, 90, 0.01);
  EXPECT_NEAR(ai.objectWithAnims->localEulerAngles().y, 90, 0.5);
  // movingYaw stays at 90; clearing the step interval is enough to bring the model back to
  // straight ahead.
  ai.stepInterval = -1;
  runFor(0.5);
  EXPECT_NEAR(ai.yawAmt, 0, 0.01);
}

}  // namespace
}  // namespace outpost::testing
