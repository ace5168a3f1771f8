/*
 * Checks a crowd of agents walking a baked navigation mesh: routes, arrival, stopping, warping,
 * refused input, reused ids and large or chasing groups. Most tests share one yard with a crate,
 * add agents to a crowd of their own, send them off with setDestination and step the crowd by hand
 * at a fixed 1/40 s. setDestination merely asks for a route; it takes an update to plan it and
 * move the agent. The serpentine tests use a long winding map on small tiles, where a route is too
 * long to be held at once and must be planned in legs.
 */
#include "platform/engine/navigation/NavCrowd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <stdexcept>

#include "engine/navigation/NavTestLevels.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/navigation/NavMeshBuilder.h"

using namespace outpost;
using namespace outpost::navtest;

namespace {

constexpr float kDt = 1.0f / 40.0f;  // the headless frame

bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
float flatSpeed(Vec3 v) {
  return std::hypot(v.x, v.z);
}

// Takes the captured lines out of the log, so each call counts what was logged since the last
// take. Tests that expect an exact number empty the log just before the step they check.
std::size_t errorsLogged() {
  std::size_t n = 0;
  for (const LogLine& line : LogSinks::get().takeCaptured()) n += line.level == LogLevel::Error;
  return n;
}

// Baking is slow compared with a test, so the mesh is made once for the suite and shared. Tests
// change their own crowd and leave the yard as it is.
class NavCrowdYard : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { yard = NavMeshBuilder::bake(crateYard()); }
  static void TearDownTestSuite() { yard.reset(); }
  // A failed bake stops each test here, before a crowd is made on a null mesh.
  void SetUp() override { ASSERT_TRUE(yard); }

  // Steps the crowd until `done` holds or `seconds` have passed; the seconds it took, or -1.
  static float run(NavCrowd& crowd, float seconds, const std::function<bool()>& done,
                   const std::function<void()>& eachStep = {}) {
    // Time is worked out from the step number instead of being summed, so rounding does not pile
    // up: for 1 s the steps 0 to 39 run, 40 updates. The state is looked at after each update,
    // with eachStep before done, so the update in which the goal is reached is checked as well. A
    // success is therefore at least one step long and cannot be mistaken for the -1 of a timeout.
    for (int step = 0; step * kDt < seconds; ++step) {
      crowd.update(kDt);
      if (eachStep) eachStep();
      if (done()) return float(step + 1) * kDt;
    }
    return -1;
  }

  static inline std::shared_ptr<NavMesh> yard;
};

}  // namespace

TEST_F(NavCrowdYard, AgentWalksAroundTheCrateToItsDestination) {
  NavCrowd crowd(yard);
  const NavAgentId a = crowd.add({-10, 0, 0.1f});
  ASSERT_TRUE(a.valid());
  ASSERT_TRUE(crowd.isOnMesh(a));
  const Vec3 goal{7, 0, 0.1f};
  ASSERT_TRUE(crowd.setDestination(a, goal));
  // Until the first update the route is merely asked for: it is pending, there is no path, and the
  // distance left is infinite instead of zero, which would look like arrival.
  EXPECT_TRUE(crowd.pathPending(a));
  EXPECT_FALSE(crowd.hasPath(a));
  EXPECT_EQ(crowd.remainingDistance(a), std::numeric_limits<float>::infinity());

  crowd.update(kDt);
  ASSERT_TRUE(crowd.hasPath(a));
  // The crowd's figure is compared with the mesh's own path search, as the way round the crate is
  // longer than the straight line.
  EXPECT_NEAR(crowd.remainingDistance(a), yard->findPath({-10, 0, 0.1f}, goal).length(), 0.3f);

  float fastest = 0;
  const float took = run(
      crowd, 15, [&] { return crowd.hasArrived(a); },
      [&] {
        const Vec3 p = crowd.position(a);
        // A failed ASSERT leaves this lambda and not the test, so the run goes on and may report
        // more than one step.
        ASSERT_FALSE(insideBox(p, kCrate, 0.1f))
            << "walked into the crate at " << p.x << "," << p.z;
        fastest = std::max(fastest, flatSpeed(crowd.velocity(a)));
      });
  ASSERT_GT(took, 0) << "never arrived; still " << crowd.remainingDistance(a) << " m to go";
  // The straight line from x = -10 to x = 7 is 17 m, and 17 / 3.5 is about 4.9 s; the real way
  // bends round the crate and takes longer.
  EXPECT_GT(took, 17.0f / 3.5f) << "faster than its top speed allows";
  EXPECT_LE(fastest, crowd.params(a).maxSpeed + 0.01f);
  EXPECT_LT(distance(crowd.position(a), goal), 0.1f);
  // Compared exactly: an arrived agent has its velocity set to zero, not just to something small.
  EXPECT_EQ(crowd.velocity(a), Vec3{});
  EXPECT_FALSE(crowd.hasPath(a));
  EXPECT_EQ(crowd.remainingDistance(a), 0);
  // Arrived agents stay put.
  const Vec3 rest = crowd.position(a);
  // The condition is never true, so the whole second is run and the -1 it returns is ignored.
  run(crowd, 1, [] { return false; });
  EXPECT_LT(distance(crowd.position(a), rest), 0.01f);
}

TEST_F(NavCrowdYard, AgentBrakesToAStandAtItsStoppingDistance) {
  const Vec3 start{-15, 0, -15}, goal{-15, 0, 5};
  // The way is 20 m along z, long enough to reach full speed even before an 8 m stopping distance.
  // For 3 m the agent must end between 2.7 and 3.06 m from the goal. For 0 the lower bound is
  // below zero and asks for nothing.
  for (float stopping : {0.0f, 1.0f, 3.0f, 8.0f}) {
    NavCrowd crowd(yard);
    NavAgentParams params;
    params.stoppingDistance = stopping;
    const NavAgentId a = crowd.add(start, params);
    ASSERT_TRUE(crowd.setDestination(a, goal));
    ASSERT_GT(run(crowd, 15, [&] { return crowd.hasArrived(a); }), 0) << stopping;
    const float left = distance(crowd.position(a), goal);
    EXPECT_LE(left, stopping + 0.06f) << stopping;
    EXPECT_GE(left, stopping - 0.3f) << stopping << ": braked too late";
    EXPECT_EQ(crowd.velocity(a), Vec3{}) << stopping;
  }
}

TEST_F(NavCrowdYard, StoppedAgentKeepsItsRouteAndResumesIt) {
  NavCrowd crowd(yard);
  const NavAgentId a = crowd.add({-15, 0, -15});
  // Two stopped agents a metre apart affect each other's steering while neither has a speed of its
  // own, which is where a division by zero would show up as NaN in the finite checks below.
  const NavAgentId b = crowd.add({-14, 0, -15});  // a neighbour held beside it
  ASSERT_TRUE(crowd.setDestination(a, {-15, 0, 5}));
  ASSERT_TRUE(crowd.setDestination(b, {-14, 0, 5}));
  run(crowd, 1, [] { return false; });
  ASSERT_GT(flatSpeed(crowd.velocity(a)), 2);

  crowd.setStopped(a, true);
  crowd.setStopped(b, true);
  EXPECT_TRUE(crowd.isStopped(a));
  // One second to brake; the position is taken after it, so the next two seconds measure drifting
  // and not braking.
  run(crowd, 1, [] { return false; });
  EXPECT_LT(flatSpeed(crowd.velocity(a)), 0.05f);
  const Vec3 held = crowd.position(a);
  run(crowd, 2, [] { return false; });
  EXPECT_LT(distance(crowd.position(a), held), 0.02f);
  EXPECT_TRUE(finite(crowd.position(a)) && finite(crowd.velocity(a)));
  EXPECT_TRUE(finite(crowd.position(b)) && finite(crowd.velocity(b)));
  EXPECT_TRUE(crowd.hasPath(a));
  // Standing because it is stopped is not the same as having arrived: the route is kept and can be
  // resumed.
  EXPECT_FALSE(crowd.hasArrived(a));

  crowd.setStopped(a, false);
  EXPECT_GT(run(crowd, 10, [&] { return crowd.hasArrived(a); }), 0);
  // The stop belongs to one agent, so releasing the first must not release the other.
  EXPECT_TRUE(crowd.isStopped(b)) << "the neighbour is still held";
}

TEST_F(NavCrowdYard, WalkerStepsRoundAnAgentStandingOnItsLine) {
  // Standing agents leave the steering to those that walk; one held still and one with nowhere
  // to go must both be walked round, not through.
  for (const bool held : {false, true}) {
    NavCrowd crowd(yard);
    const Vec3 post{-15, 0, -5};
    const NavAgentId stander = crowd.add(post);
    // A held agent has a route it does not follow, the other has no route at all; these are two
    // different ways of standing.
    if (held) {
      ASSERT_TRUE(crowd.setDestination(stander, {-15, 0, 5}));
      crowd.setStopped(stander, true);
    }
    const NavAgentId walker = crowd.add({-15, 0, -15});
    // The post at z = -5 lies exactly on the straight line from z = -15 to z = 5, so the walker
    // cannot pass without leaving that line.
    const Vec3 goal{-15, 0, 5};
    ASSERT_TRUE(crowd.setDestination(walker, goal));
    float closest = std::numeric_limits<float>::infinity();
    const float took = run(
        crowd, 15, [&] { return crowd.hasArrived(walker); },
        [&] {
          closest = std::min(closest, distance(crowd.position(walker), crowd.position(stander)));
        });
    EXPECT_GT(took, 0) << "held " << held << ": the walker never got past";
    const float bodies = crowd.params(walker).radius + crowd.params(stander).radius;
    // The centres may come as near as 80 % of the two radii added together, which allows a slight
    // brush but no walking through.
    EXPECT_GT(closest, 0.8f * bodies) << "held " << held << ": walked through the one standing";
    // The one standing may be nudged a little, but must not be pushed along by the walker.
    EXPECT_LT(distance(crowd.position(stander), post), 0.5f) << "held " << held;
  }
}

TEST_F(NavCrowdYard, AgentFarFromTheMeshIsOffItUntilWarpedOn) {
  NavCrowd crowd(yard);
  const NavAgentId a = crowd.add({500, 0, 500});
  // An agent away from the mesh is still a valid agent with an id and a position; it just cannot
  // be given a destination until a warp puts it on the mesh.
  ASSERT_TRUE(a.valid());
  EXPECT_FALSE(crowd.isOnMesh(a));
  EXPECT_EQ(crowd.position(a), (Vec3{500, 0, 500}));
  EXPECT_FALSE(crowd.setDestination(a, {5, 0, 5}));
  run(crowd, 1, [] { return false; });
  EXPECT_EQ(crowd.position(a), (Vec3{500, 0, 500}));

  // A warp to a place without mesh fails and leaves the agent off it.
  EXPECT_FALSE(crowd.warp(a, {400, 0, 400}));
  EXPECT_FALSE(crowd.isOnMesh(a));
  // The target is 1.5 m above the floor, near enough for the mesh below to be found.
  ASSERT_TRUE(crowd.warp(a, {5, 1.5f, -5}));
  EXPECT_TRUE(crowd.isOnMesh(a));
  EXPECT_LT(distance(crowd.position(a), {5, 0, -5}), 0.15f) << "snapped down onto the floor";
  ASSERT_TRUE(crowd.setDestination(a, {-5, 0, -5}));
  EXPECT_GT(run(crowd, 10, [&] { return crowd.hasArrived(a); }), 0);
}

TEST_F(NavCrowdYard, WarpDropsTheDestinationAndLeavesTheAgentStanding) {
  NavCrowd crowd(yard);
  const NavAgentId a = crowd.add({-15, 0, -15});
  ASSERT_TRUE(crowd.setDestination(a, {-15, 0, 5}));
  run(crowd, 1, [] { return false; });
  ASSERT_TRUE(crowd.warp(a, {15, 0, 15}));
  // The old goal is gone, so the agent must not set off back towards it in the second that
  // follows.
  EXPECT_FALSE(crowd.destination(a));
  EXPECT_FALSE(crowd.hasPath(a));
  EXPECT_EQ(crowd.velocity(a), Vec3{});
  run(crowd, 1, [] { return false; });
  EXPECT_LT(distance(crowd.position(a), {15, 0, 15}), 0.05f);
}

TEST_F(NavCrowdYard, DestinationsThatCannotBeWalkedToAreRefusedAndChangeNothing) {
  NavCrowd crowd(yard);
  const NavAgentId a = crowd.add({-10, 0, -10});
  const Vec3 first{-10, 0, 10};
  ASSERT_TRUE(crowd.setDestination(a, first));
  // NaN fails every comparison, so a plain range check written the wrong way round would let it
  // through.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    Vec3 point;
    // Points that cannot be reached are an ordinary answer and are refused silently; a value that
    // is not a number is a caller's mistake and is logged once.
    std::size_t errors;
  } cases[] = {
      {"crate lid, not connected to the floor", {0, 2, 0}, 0},
      {"inside the crate: the nearest mesh is the lid", {0, 0.5f, 0}, 0},
      {"far off the mesh", {500, 0, 0}, 0},
      {"not a number", {nan, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    // Empties the log, so that the count below belongs to this case alone.
    LogSinks::get().takeCaptured();
    EXPECT_FALSE(crowd.setDestination(a, c.point)) << c.what;
    EXPECT_EQ(errorsLogged(), c.errors) << c.what;
    // The destination is optional; this has to hold before the next line reads its value.
    ASSERT_TRUE(crowd.destination(a)) << c.what;
    EXPECT_LT(distance(*crowd.destination(a), first), 0.01f) << c.what;
  }
}

TEST_F(NavCrowdYard, AgentWarpedOntoTheLidCannotLeaveIt) {
  NavCrowd crowd(yard);
  const NavAgentId a = crowd.add({-10, 0, -10});
  ASSERT_TRUE(crowd.warp(a, {0, 0.5f, 0}));  // inside the crate: the closest mesh is its lid
  EXPECT_NEAR(crowd.position(a).y, 2, 0.15f);
  EXPECT_FALSE(crowd.setDestination(a, {-10, 0, -10}));
  // A goal on the lid itself is accepted, so the refusal above is about the missing connection and
  // not about the agent.
  EXPECT_TRUE(crowd.setDestination(a, {1, 2, 1}));
}

TEST_F(NavCrowdYard, CallsWithIdsOfNoAgentThrow) {
  NavCrowd crowd(yard, {.maxAgents = 4});
  const NavAgentId removed = crowd.add({-10, 0, -10});
  crowd.remove(removed);
  const NavAgentId reuser = crowd.add({10, 0, 10});
  // Without this the stale id would differ by its slot, and the test would not show that an old id
  // is told apart from the new agent in the same slot.
  ASSERT_EQ(reuser.slot, removed.slot) << "the slot is reused";
  // A stale id, the default id, a slot inside the crowd's four that holds no agent, one past the
  // end and a negative one.
  const NavAgentId ids[] = {removed, NavAgentId{}, NavAgentId{3, 0}, NavAgentId{99, 0},
                            NavAgentId{-7, 0}};
  const std::function<void(NavAgentId)> calls[] = {
      [&](NavAgentId id) { crowd.remove(id); },
      [&](NavAgentId id) {
        crowd.setDestination(id, {0, 0, 5});
      },
      [&](NavAgentId id) {
        crowd.warp(id, {0, 0, 5});
      },
      [&](NavAgentId id) { crowd.setStopped(id, true); },
      [&](NavAgentId id) { crowd.position(id); },
      [&](NavAgentId id) { crowd.velocity(id); },
      [&](NavAgentId id) { crowd.isOnMesh(id); },
      [&](NavAgentId id) { crowd.remainingDistance(id); },
      [&](NavAgentId id) { crowd.setSpeed(id, 2); },
      [&](NavAgentId id) { crowd.params(id); },
      [&](NavAgentId id) { crowd.resetPath(id); },
  };
  // Each id is tried with every call, because one that skipped the check would read or change
  // another agent's slot.
  for (NavAgentId id : ids) {
    EXPECT_FALSE(crowd.contains(id));
    for (const auto& call : calls) {
      EXPECT_THROW(call(id), std::out_of_range) << "slot " << id.slot;
    }
  }
  EXPECT_TRUE(crowd.contains(reuser));
  EXPECT_EQ(crowd.agentCount(), 1);
  // The stale id shares this agent's slot, so the remove, warp and destination calls above would
  // have hit it.
  EXPECT_LT(distance(crowd.position(reuser), {10, 0, 10}), 0.01f) << "untouched by the stale id";
}

TEST_F(NavCrowdYard, AgentInAReusedSlotStartsFresh) {
  // Room for one agent forces the second into the first one's slot.
  NavCrowd crowd(yard, {.maxAgents = 1});
  const NavAgentId old = crowd.add({-15, 0, -15});
  ASSERT_TRUE(crowd.setDestination(old, {-15, 0, 5}));
  run(crowd, 1, [] { return false; });
  // Leaves a stop flag, a destination and a started route behind, each of which the next agent
  // could inherit.
  crowd.setStopped(old, true);
  crowd.remove(old);

  const NavAgentId fresh = crowd.add({10, 0, -10});
  ASSERT_EQ(fresh.slot, old.slot);
  EXPECT_FALSE(crowd.isStopped(fresh));
  EXPECT_FALSE(crowd.destination(fresh));
  EXPECT_FALSE(crowd.hasPath(fresh) || crowd.pathPending(fresh) || crowd.hasArrived(fresh));
  run(crowd, 1, [] { return false; });
  EXPECT_LT(distance(crowd.position(fresh), {10, 0, -10}), 0.01f);
  EXPECT_EQ(crowd.velocity(fresh), Vec3{});
}

TEST_F(NavCrowdYard, ParamsOutOfTheirLimitsAreRefused) {
  NavCrowd crowd(yard);
  const NavAgentId a = crowd.add({-10, 0, -10});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Starts from the defaults and changes one value, so a refusal can be put down to that value
  // alone.
  auto with = [](auto change) {
    NavAgentParams p;
    change(p);
    return p;
  };
  struct Case {
    const char* what;
    NavAgentParams params;
  } cases[] = {
      {"zero radius", with([](NavAgentParams& p) { p.radius = 0; })},
      {"wider than the crowd allows", with([](NavAgentParams& p) { p.radius = 1.5f; })},
      {"zero height", with([](NavAgentParams& p) { p.height = 0; })},
      {"negative speed", with([](NavAgentParams& p) { p.maxSpeed = -1; })},
      {"NaN acceleration", with([nan](NavAgentParams& p) { p.acceleration = nan; })},
      {"infinite stopping distance", with([](NavAgentParams& p) {
         p.stoppingDistance = std::numeric_limits<float>::infinity();
       })},
      {"avoidance quality 4", with([](NavAgentParams& p) { p.avoidanceQuality = 4; })},
  };
  for (const Case& c : cases) {
    LogSinks::get().takeCaptured();
    // Two errors are expected per case: one from the refused add and one from the refused
    // setParams on an agent that already exists.
    EXPECT_FALSE(crowd.add({0, 0, 10}, c.params).valid()) << c.what;
    EXPECT_FALSE(crowd.setParams(a, c.params)) << c.what;
    EXPECT_EQ(errorsLogged(), 2u) << c.what;
  }
  // A refused change leaves the old parameters whole, and a refused add leaves no agent behind.
  EXPECT_EQ(crowd.params(a).radius, NavAgentParams{}.radius);
  EXPECT_EQ(crowd.agentCount(), 1);
}

TEST_F(NavCrowdYard, FullCrowdRefusesMoreAgentsUntilOneLeaves) {
  NavCrowd crowd(yard, {.maxAgents = 3});
  NavAgentId ids[3];
  // They stand 2 m apart at x = -10, -8 and -6.
  for (int i = 0; i < 3; ++i) ids[i] = crowd.add({-10.0f + 2 * i, 0, -10});
  LogSinks::get().takeCaptured();
  EXPECT_FALSE(crowd.add({0, 0, -10}).valid());
  EXPECT_EQ(errorsLogged(), 1u);
  // Takes the middle one out, so the free place is neither the first nor the last.
  crowd.remove(ids[1]);
  EXPECT_TRUE(crowd.add({0, 0, -10}).valid());
}

TEST_F(NavCrowdYard, BadCrowdSettingsThrow) {
  // Bad settings for a whole crowd throw from the constructor, as there is no object to return;
  // bad settings for an agent are logged and refused.
  EXPECT_THROW(NavCrowd(nullptr), std::invalid_argument);
  EXPECT_THROW(NavCrowd(yard, {.maxAgents = 0}), std::invalid_argument);
  EXPECT_THROW(NavCrowd(yard, {.maxAgentRadius = 0}), std::invalid_argument);
  // One negative side is enough to be refused, even when the other two are fine.
  EXPECT_THROW(NavCrowd(yard, {.searchExtents = {2, -1, 2}}), std::invalid_argument);
}

TEST_F(NavCrowdYard, BadTimeStepIsLoggedAndMovesNothing) {
  NavCrowd crowd(yard);
  const NavAgentId a = crowd.add({-15, 0, -15});
  ASSERT_TRUE(crowd.setDestination(a, {-15, 0, 5}));
  // A negative step would run time backwards, and a NaN would spread into every position it is
  // multiplied into.
  for (float dt : {-kDt, std::numeric_limits<float>::quiet_NaN()}) {
    LogSinks::get().takeCaptured();
    crowd.update(dt);
    EXPECT_EQ(errorsLogged(), 1u);
  }
  // Zero is a step in which no time passes: the route asked for is still pending afterwards and
  // the agent has not moved.
  crowd.update(0);
  EXPECT_TRUE(crowd.pathPending(a)) << "no update has run";
  EXPECT_LT(distance(crowd.position(a), {-15, 0, -15}), 0.01f);
}

TEST_F(NavCrowdYard, CrowdCrossingTheYardGetsEveryoneThereWithoutEnteringBoxes) {
  // More agents than DetourCrowd plans routes for per update, all crossing near the crate.
  NavCrowd crowd(yard);
  // A fixed seed, so a failure can be repeated with the same starting places.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> across(-18, 18);
  std::vector<NavAgentId> ids;
  for (int tries = 0; ids.size() < 120; ++tries) {
    ASSERT_LT(tries, 10000) << "the yard has too little open floor";
    const Vec3 p{across(rng), 0, across(rng)};
    if (!yard->isOnMesh(p, 0.05f)) continue;  // inside or at a box
    const NavAgentId id = crowd.add(p);
    // The goal is the start mirrored through the yard's centre, so the ways cross there. The
    // mirrored point can be one that cannot be walked to; that agent is taken out again, or it
    // would stand in the way and never count as arrived.
    if (!crowd.setDestination(id, {-p.x, 0, -p.z})) {
      crowd.remove(id);
      continue;
    }
    ids.push_back(id);
  }
  const NavBox* boxes[] = {&kCrate, &kTurnedBlock};
  auto arrived = [&] {
    // Holds once the last agent has arrived; one straggler keeps the run going until its 90 s are
    // over.
    return std::all_of(ids.begin(), ids.end(), [&](NavAgentId id) { return crowd.hasArrived(id); });
  };
  const float took = run(crowd, 90, arrived, [&] {
    for (NavAgentId id : ids) {
      const Vec3 p = crowd.position(id);
      for (const NavBox* box : boxes) ASSERT_FALSE(insideBox(p, *box, 0.05f));
    }
  });
  int left = 0;
  // Counted for the message, so that a timeout tells how many were still on their way.
  for (NavAgentId id : ids) left += !crowd.hasArrived(id);
  EXPECT_GT(took, 0) << left << " of " << ids.size() << " agents did not arrive";
  // Some are held off by others already standing at their goals, but never far.
  for (NavAgentId id : ids) {
    // Allows 4 * 0.4 + 0.1 = 1.7 m, as 120 agents cannot all stand on their exact goals.
    EXPECT_LT(distance(crowd.position(id), *crowd.destination(id)), 4 * 0.4f + 0.1f);
  }
}

TEST(NavCrowdLargeMap, AgentFollowsARouteLongerThanOneCorridorAcrossTheMap) {
  // On 3.2 m tiles the route spans more polygons than DetourCrowd keeps in a corridor (256), so the
  // agent only gets there if the rest is planned on the way.
  NavBakeSettings fine;
  fine.tileSize = 3.2f;
  const auto mesh = NavMeshBuilder::bake(serpentine(), fine);
  ASSERT_TRUE(mesh);
  NavCrowd crowd(mesh);
  NavAgentParams fast;
  fast.maxSpeed = 8;
  const NavAgentId a = crowd.add(kSerpentineStart, fast);
  ASSERT_TRUE(crowd.setDestination(a, kSerpentineEnd));
  int steps = 0;
  // The cap of 40 * 150 steps is 150 s. At 8 m/s the 900 m route takes about 113 s, so it leaves
  // room for bends but ends a run that is stuck.
  while (!crowd.hasArrived(a) && steps < 40 * 150) {
    crowd.update(kDt);
    ++steps;
  }
  EXPECT_TRUE(crowd.hasArrived(a))
      << "stuck at " << crowd.position(a).x << "," << crowd.position(a).z;
  EXPECT_LT(distance(crowd.position(a), kSerpentineEnd), 0.1f);
  // 700 m at 8 m/s take 87.5 s. An earlier arrival would mean that the agent left the lanes.
  EXPECT_GT(float(steps) * kDt, 700 / 8.0f) << "no shortcut through a wall";
}

TEST_F(NavCrowdYard, AnAgentSentAfterAPointThatKeepsMovingEndsWhereThePointStops) {
  // The point slides past the crate's far side, then round behind it, each move a step of a
  // soldier chasing someone, sent again every 0.3 s.
  NavCrowd crowd(yard);
  NavAgentParams slow;  // left well behind, so the point moves on many times before it is reached
  slow.maxSpeed = 1.5f;
  const NavAgentId a = crowd.add({-15, 0, -6}, slow);
  std::vector<Vec3> path;
  // These 25 points run along x = 8 from z = -6 to z = 6; the next 12 turn the corner and go back
  // to x = 2. The last of the 37 is sent after about 10.8 s.
  for (int i = 0; i <= 24; ++i) path.push_back({8, 0, -6 + 0.5f * float(i)});
  for (int i = 1; i <= 12; ++i) path.push_back({8 - 0.5f * float(i), 0, 6});
  std::size_t next = 0;
  int step = 0;
  const float took = run(
      crowd, 30, [&] { return next == path.size() && crowd.hasArrived(a); },
      [&] {
        // Every twelfth update is 0.3 s. A point that moves 0.5 m in that time does about 1.7 m/s,
        // a little more than the agent's 1.5.
        if (step++ % 12 == 0 && next < path.size()) {
          ASSERT_TRUE(crowd.setDestination(a, path[next++]));
        }
        ASSERT_FALSE(insideBox(crowd.position(a), kCrate, 0.1f));
      });
  ASSERT_GE(took, 0);
  EXPECT_LT(distance(crowd.position(a), path.back()), 0.1f);
  EXPECT_LT(distance(*crowd.destination(a), path.back()), 0.01f);
}

TEST_F(NavCrowdYard, AThrongSentAfterAPointThatKeepsMovingGathersWhereThePointStops) {
  // Forty at once keep Detour's route planner busy, so most move on while their routes are still
  // being planned.
  NavCrowd crowd(yard);
  std::vector<NavAgentId> ids;
  for (int i = 0; i < 40; ++i)
    ids.push_back(crowd.add({-18 + 0.9f * float(i % 8), 0, -18 + 0.9f * float(i / 8)}));
  Vec3 point{12, 0, -12};
  for (int step = 0; step * kDt < 30; ++step) {
    // Sent 20 times, at steps 0 to 228, so the point goes from z = -12 to z = 8 and then rests
    // there for the remaining 24 s.
    if (step % 12 == 0 && step * kDt < 6) {
      point.z += 1;
      for (NavAgentId id : ids) ASSERT_TRUE(crowd.setDestination(id, point));
    }
    crowd.update(kDt);
  }
  Vec3 middle;
  for (NavAgentId id : ids) {
    // Adds up the average position. The group is judged by its middle because forty bodies cannot
    // all stand on one point.
    middle = middle + crowd.position(id) * (1.0f / float(ids.size()));
    EXPECT_LT(distance(*crowd.destination(id), point), 0.01f);
  }
  EXPECT_LT(distance(middle, point), 1.0f) << "gathered at " << middle.x << "," << middle.z;
}

// The serpentine on fine tiles, where the long route is walked in legs; the crowd and one fast
// agent set off from its start.
class NavCrowdLegs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    NavBakeSettings fine;
    fine.tileSize = 3.2f;
    mesh = NavMeshBuilder::bake(serpentine(), fine);
  }
  static void TearDownTestSuite() { mesh.reset(); }
  void SetUp() override {
    ASSERT_TRUE(mesh);
    NavAgentParams fast;
    fast.maxSpeed = 8;
    agent = crowd.add(kSerpentineStart, fast);
    ASSERT_TRUE(agent.valid());
  }
  static inline std::shared_ptr<NavMesh> mesh;
  // Built with the fixture object, so each test gets a new crowd; the shared mesh is already
  // there, because the suite's set-up runs before the first fixture is made.
  NavCrowd crowd{mesh};
  NavAgentId agent;
};

TEST_F(NavCrowdLegs, ADestinationThatJumpsWhileTheAgentWalksALegTurnsItAtOnce) {
  ASSERT_TRUE(crowd.setDestination(agent, kSerpentineEnd));
  for (int step = 0; step < 40 * 10; ++step) crowd.update(kDt);
  const Vec3 before = crowd.position(agent);
  // Ten seconds at 8 m/s are at most 80 m, so 40 m shows that the agent walks the first lane at
  // speed and is in the middle of a leg when the goal jumps.
  ASSERT_GT(before.x, kSerpentineStart.x + 40) << "it should be well on its way east by now";
  ASSERT_TRUE(crowd.setDestination(agent, kSerpentineStart));
  // A second to brake from full speed and a second to come back to where it turned; a third
  // second takes it 8 m further.
  for (int step = 0; step < 120; ++step) crowd.update(kDt);
  EXPECT_LT(crowd.position(agent).x, before.x - 6) << "not on its way back after three seconds";
  const float took = [&] {
    // The way back is no longer than the 80 m at most that it came, about 10 s at full speed, so
    // 20 s is ample.
    for (int step = 0; step < 40 * 20; ++step) {
      crowd.update(kDt);
      if (crowd.hasArrived(agent)) return float(step) * kDt;
    }
    return -1.0f;
  }();
  EXPECT_GE(took, 0);
  EXPECT_LT(distance(crowd.position(agent), kSerpentineStart), 0.1f);
}

TEST_F(NavCrowdLegs, TheSameFarDestinationSentEveryBehaviourStepIsWalkedLegByLegToItsEnd) {
  // A patrol sends its waypoint again every 0.3 s; the route it already walks is kept, so the
  // next leg must still be handed over at the end of each one.
  int steps = 0;
  while (!crowd.hasArrived(agent) && steps < 40 * 150) {
    // Asking again must not start the route over, or an agent that gets a request every twelve
    // updates would never get past its first leg.
    if (steps % 12 == 0) {
      ASSERT_TRUE(crowd.setDestination(agent, kSerpentineEnd));
    }
    crowd.update(kDt);
    ++steps;
  }
  EXPECT_TRUE(crowd.hasArrived(agent))
      << "stuck at " << crowd.position(agent).x << "," << crowd.position(agent).z;
  EXPECT_LT(distance(crowd.position(agent), kSerpentineEnd), 0.1f);
  EXPECT_GT(float(steps) * kDt, 700 / 8.0f) << "no shortcut through a wall";
}

namespace {

// The point `metres` along the serpentine's lanes from its start (900 m to its end), turning
// through the gaps.
Vec3 alongSerpentine(float metres) {
  // The corners between the two ends alone are 40 and 180 m apart in turn: 40 + 180 + 40 + 180 +
  // 40 + 180 + 40 = 700 m. They must stay in walking order.
  const Vec3 corners[] = {kSerpentineStart, {90, 0, -80},  {90, 0, -40}, {-90, 0, -40},
                          {-90, 0, 0},      {90, 0, 0},    {90, 0, 40},  {-90, 0, 40},
                          {-90, 0, 80},     kSerpentineEnd};
  for (std::size_t i = 1; i < std::size(corners); ++i) {
    const float piece = distance(corners[i - 1], corners[i]);
    // Whole pieces are taken off until the rest falls within one. With 10 m left on the piece from
    // z = -80 to z = -40, 10 / 40 puts the point a quarter of the way along, at z = -70.
    if (metres <= piece) return corners[i - 1] + (corners[i] - corners[i - 1]) * (metres / piece);
    metres -= piece;
  }
  // Lengths past the end stay at the end, which also covers a rest left over by rounding.
  return kSerpentineEnd;
}

}  // namespace

TEST_F(NavCrowdLegs, APointThatMovesAlongTheLanesIsChasedLegByLegToWhereItStops) {
  // A hunter sends the point it chases every behaviour step. Its route may be known to be within
  // one leg from the last search; as the point moves on, the way there can grow past a leg, and
  // then it must be walked in legs again, or Detour is handed more than its corridor holds.
  struct Case {
    const char* what;
    float from, to, step;  // metres along the lanes; metres the point moves each step
    // Held, the agent has its known route grow from a few metres to the whole map without walking
    // any of it.
    bool held;             // the agent stands until the point stops
  };
  const Case cases[] = {
      {"creeping near the far end while the agent comes", 870, 900, 0.5f, false},
      {"running the whole way from beside the agent", 2, 900, 2.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A crowd for each case, so that the second does not start with what the first left behind.
    NavCrowd chase(mesh);
    NavAgentParams fast;
    fast.maxSpeed = 8;
    const NavAgentId id = chase.add(kSerpentineStart, fast);
    ASSERT_TRUE(id.valid());
    chase.setStopped(id, c.held);
    float along = c.from;
    bool moving = true;
    int steps = 0;
    // While the point still moves, arriving is not the end. The cap is 400 s: in the running case
    // the point needs about 135 s to reach the end, and the agent then walks for nearly two
    // minutes.
    while (!(!moving && chase.hasArrived(id)) && steps < 40 * 400) {
      if (steps % 12 == 0 && moving) {
        ASSERT_TRUE(chase.setDestination(id, alongSerpentine(along)));
        // Decided from the place just sent, before it moves on, so the end point itself is sent
        // once and then no more. The min below keeps the last move from going past it.
        moving = along < c.to;
        along = std::min(c.to, along + c.step);
        // Released in the same step as the last request, when the route has already been changed
        // hundreds of times in the held case.
        if (!moving) chase.setStopped(id, false);
      }
      chase.update(kDt);
      ++steps;
    }
    const Vec3 end = alongSerpentine(c.to);
    EXPECT_TRUE(chase.hasArrived(id))
        << "stuck at " << chase.position(id).x << "," << chase.position(id).z;
    EXPECT_LT(distance(chase.position(id), end), 0.1f);
  }
}

TEST_F(NavCrowdYard, AThrongChasingOneMovingPointDoesNotPileUpOnOneSpot) {
  // Far more agents than the six neighbours Detour keeps apart, all after one point that circles
  // the crate, sent there again every 0.3 s as a chasing soldier is.
  NavCrowd crowd(yard);
  std::vector<NavAgentId> ids;
  for (int i = 0; i < 100; ++i) {
    ids.push_back(crowd.add({-18 + 0.9f * float(i % 10), 0, -18 + 0.9f * float(i / 10)}));
  }
  int worst = 0;
  float worstAt = 0;
  for (int step = 0; step * kDt < 40; ++step) {
    const float t = float(step) * kDt;
    if (step % 12 == 0) {
      // A circle of 6 m radius at 0.3 radians a second moves at 1.8 m/s; 40 s make 12 radians,
      // nearly two rounds.
      const Vec3 chased{6 * std::cos(0.3f * t), 0, 6 * std::sin(0.3f * t)};
      for (NavAgentId id : ids) crowd.setDestination(id, chased);
    }
    crowd.update(kDt);
    // Looks at every fourth update, ten times a second, as comparing each of 100 agents with the
    // others takes 9900 distances.
    if (step % 4) continue;  // a pile stays for a while; looking now and then finds it
    for (std::size_t a = 0; a < ids.size(); ++a) {
      // Counts the others within 0.1 m of this agent, so a pile of n agents gives n - 1.
      int within = 0;
      for (std::size_t b = 0; b < ids.size(); ++b)
        within += a != b && distance(crowd.position(ids[a]), crowd.position(ids[b])) < 0.1f;
      if (within > worst) {
        worst = within;
        worstAt = t;
      }
    }
  }
  // Two may brush past each other for an update; left to Detour alone a score of them pile up.
  EXPECT_LE(worst, 1) << worst << " others on one agent's spot at " << worstAt << " s";
}
