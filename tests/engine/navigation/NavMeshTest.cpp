/*
 * Bakes the crate yard once and puts route, walkability, nearest-point and raycast queries to the
 * shared mesh. Expected numbers follow from the box sizes in the level plus the 0.4 m the mesh
 * keeps clear around obstacles. The tests only query the mesh, so their order does not matter, and
 * each asserts that it exists before using it.
 */
#include "platform/engine/navigation/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/navigation/NavTestLevels.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/navigation/NavMeshBuilder.h"

using namespace outpost;
using namespace outpost::navtest;

namespace {

class NavMeshYard : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { yard = NavMeshBuilder::bake(crateYard()); }
  static void TearDownTestSuite() { yard.reset(); }
  static inline std::shared_ptr<NavMesh> yard;
};

// Every point along the route, every 5 cm.
std::vector<Vec3> walk(const NavPath& path) {
  std::vector<Vec3> points;
  // Starts at the second corner, so a path with fewer than two corners gives no points.
  for (std::size_t i = 1; i < path.corners.size(); ++i) {
    const Vec3 a = path.corners[i - 1], b = path.corners[i];
    // A 1 m leg gets about 20 steps. The minimum of one keeps legs shorter than 5 cm from dividing
    // by zero below.
    const int steps = std::max(1, static_cast<int>(distance(a, b) / 0.05f));
    for (int s = 0; s <= steps; ++s) points.push_back(lerp(a, b, float(s) / float(steps)));
  }
  return points;
}

}  // namespace

TEST_F(NavMeshYard, BakesAcrossSeveralTiles) {
  ASSERT_TRUE(yard);
  // With more than one tile, the queries below also depend on tiles being joined at their borders.
  EXPECT_GT(yard->tileCount(), 1);
  EXPECT_GT(yard->polyCount(), 0);
}

TEST_F(NavMeshYard, RoutesGoAroundBoxesAndNeverThroughThem) {
  ASSERT_TRUE(yard);
  struct Case {
    Vec3 from, to;
    const NavBox* blocker;
  } cases[] = {
      {{-10, 0, 0.1f}, {7, 0, 0.1f}, &kCrate},  // the probe's case: straight through the crate
      {{0.1f, 0, -10}, {0.1f, 0, 9}, &kCrate}, {{-6, 0, -6}, {6, 0, 6}, &kCrate},
      {{8, 0, 0}, {16, 0, 0}, &kTurnedBlock},  {{12, 0, -5}, {12, 0, 5}, &kTurnedBlock},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from " << c.from.x << "," << c.from.z);
    const NavPath path = yard->findPath(c.from, c.to);
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // Two corners would be just the start and the goal; a detour needs at least one between them.
    ASSERT_GE(path.corners.size(), 3u) << "a straight line would cross the box";
    EXPECT_GT(path.length(), distance(c.from, c.to) + 0.1f);
    for (Vec3 p : walk(path)) {
      // Corners outside the box do not prove that the legs between them are, hence the dense
      // points. The 0.1 m margin is well under the 0.4 m clearance, which leaves slack for the
      // mesh's coarseness.
      ASSERT_FALSE(insideBox(p, *c.blocker, 0.1f)) << "route passes " << p.x << "," << p.z;
    }
  }
}

TEST_F(NavMeshYard, InsideOfABoxIsNotWalkableButItsTopAndUnderADeckAre) {
  ASSERT_TRUE(yard);
  const Vec3 under = kDeck.center - Vec3{0, kDeck.center.y, 0};
  // Turned 45 degrees, the block covers |x - 12| + |z| < 2.83. The point (13.2, 1.2) gives 2.4 and
  // is inside; (14.5, 2.5) gives 5 and is outside, though within the axis-aligned bounds of 2.83
  // on either side.
  struct Case {
    const char* where;
    Vec3 p;
    bool walkable;
  } cases[] = {
      {"crate centre, floor level", {0, 0, 0}, false},
      {"crate corner inside, floor level", {1.5f, 0, -1.5f}, false},
      {"crate inside, mid height", {-1, 1, 1}, false},
      {"crate lid", {0, 2, 0}, true},
      {"turned block centre", {12, 0, 0}, false},
      {"turned block, inside its footprint", {13.2f, 0, 1.2f}, false},
      // Inside the block's axis-aligned bounds but outside the turned block itself.
      {"turned block, outside a corner", {14.5f, 0, 2.5f}, true},
      {"under the deck", under, true},
      {"deck top", kDeck.center + Vec3{0, 0.1f, 0}, true},
      {"open floor", {-10, 0, -10}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(yard->isOnMesh(c.p, 0.15f), c.walkable) << c.where;
  }
}

TEST_F(NavMeshYard, NearestPointFromInsideABoxIsNeverInsideIt) {
  ASSERT_TRUE(yard);
  const Vec3 inside[] = {{0, 0, 0}, {1.5f, 0.5f, 1.5f}, {-1.8f, 0, 0.3f}};
  const Vec3 extents[] = {{2, 0.5f, 2}, kNavSearchExtents, {4, 4, 4}};
  for (Vec3 p : inside) {
    for (Vec3 e : extents) {
      const auto nearest = yard->nearestPoint(p, e);
      // Finding nothing is accepted, as a small search box may not reach the mesh; only a point
      // inside the crate is wrong.
      if (nearest) {
        // The negative margin shrinks the crate by 5 cm, so a point on the lid at about y = 2 does
        // not count as inside.
        EXPECT_FALSE(insideBox(*nearest, kCrate, -0.05f))
            << "from " << p.x << "," << p.y << "," << p.z << " got " << nearest->x << ","
            << nearest->y << "," << nearest->z;
      }
    }
  }
}

TEST_F(NavMeshYard, PointsFarFromTheMeshAreNotOnIt) {
  ASSERT_TRUE(yard);
  // The floor ends at x = 20, so the last point is 5 m beyond it. The second and third lie above
  // and below open floor, so height has to count.
  const Vec3 far[] = {{500, 0, 500}, {0, 50, -10}, {-10, -20, -10}, {25, 0, 0}};
  for (Vec3 p : far) {
    EXPECT_FALSE(yard->isOnMesh(p)) << p.x << "," << p.y << "," << p.z;
    EXPECT_FALSE(yard->nearestPoint(p)) << p.x << "," << p.y << "," << p.z;
    // The start is valid, so the goal alone causes None. A goal that is on the mesh but cut off
    // gives Partial instead.
    EXPECT_EQ(yard->findPath({-10, 0, -10}, p).status, NavPathStatus::None);
  }
}

TEST_F(NavMeshYard, NonFinitePositionsAreRefusedWithOneLogLine) {
  ASSERT_TRUE(yard);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The last value is finite but still refused, so a check for NaN and infinity alone would not
  // do.
  const Vec3 bad[] = {{nan, 0, 0}, {0, inf, 0}, {3e7f, 0, 0}};
  for (Vec3 p : bad) {
    LogSinks::get().takeCaptured();
    EXPECT_FALSE(yard->nearestPoint(p));
    EXPECT_FALSE(yard->isOnMesh(p));
    EXPECT_EQ(yard->findPath(p, {-10, 0, -10}).status, NavPathStatus::None);
    // Three queries, one line each.
    EXPECT_EQ(LogSinks::get().takeCaptured().size(), 3u);
  }
  LogSinks::get().takeCaptured();
  EXPECT_FALSE(yard->nearestPoint({0, 0, 0}, {1e9f, 1, 1})) << "huge search box";
  EXPECT_EQ(LogSinks::get().takeCaptured().size(), 1u);
}

TEST_F(NavMeshYard, UnreachableGoalGivesAPartialRouteToTheClosestPoint) {
  ASSERT_TRUE(yard);
  const Vec3 lid{0, 2, 0}, floor{-10, 0, 0};
  EXPECT_FALSE(yard->connected(floor, lid));
  EXPECT_TRUE(yard->connected(floor, {10, 0, 10}));
  const NavPath path = yard->findPath(floor, lid);
  ASSERT_EQ(path.status, NavPathStatus::Partial);
  // It ends on the floor at the edge kept clear around the crate (agent radius 0.4 m).
  const Vec3 end = path.corners.back();
  EXPECT_NEAR(end.y, 0, 0.2f);
  // The clear edge is a square around the crate, so the larger coordinate gives its distance
  // whichever side the route ends on: 2 + 0.4 = 2.4.
  EXPECT_NEAR(std::max(std::fabs(end.x), std::fabs(end.z)), 2.4f, 0.3f);
}

TEST_F(NavMeshYard, RaycastStopsAtTheEdgeAroundTheCrate) {
  ASSERT_TRUE(yard);
  const auto blocked = yard->raycast({-10, 0, 0}, {10, 0, 0});
  ASSERT_TRUE(blocked);
  EXPECT_NEAR(blocked->position.x, -2.4f, 0.3f);
  // From x = -10 to the edge at -2.4 is 7.6 m.
  EXPECT_NEAR(blocked->distance, 7.6f, 0.3f);
  EXPECT_LT(blocked->normal.x, -0.95f) << "the edge normal faces the walker";

  EXPECT_FALSE(yard->raycast({-10, 0, -10}, {-10, 0, 10})) << "open floor";
  // A start off the mesh counts as blocked at distance 0, not as an empty result, which would mean
  // a clear way.
  const auto offMesh = yard->raycast({500, 0, 0}, {0, 0, 0});
  ASSERT_TRUE(offMesh);
  EXPECT_EQ(offMesh->distance, 0);
}
