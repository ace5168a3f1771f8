#include "platform/engine/navigation/NavSpacing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

using namespace outpost;

namespace {

float length(const NavSpacing::Push& p) {
  return std::hypot(p.x, p.z);
}

struct PairCase {
  const char* what;
  float gap;  // metres between the two centres, along x
  bool firstHolds, secondHolds;
  float firstPush, secondPush;  // expected push along x, metres
};

TEST(NavSpacing, TwoBodiesDeepInsideEachOtherPartByWhoHoldsTheirGround) {
  // Radii 0.4 and 0.4: parted when nearer than half of 0.8 m, up to 0.4 m apart.
  const PairCase cases[] = {
      {"two walkers share the way out", 0.2f, false, false, -0.1f, 0.1f},
      {"a walker goes round one who has arrived", 0.2f, false, true, -0.2f, 0},
      {"one who has arrived is not shoved by a walker", 0.2f, true, false, 0, 0.2f},
      {"two standing their ground share it", 0.2f, true, true, -0.1f, 0.1f},
      {"a light overlap is left to the crowd", 0.5f, false, false, 0, 0},
      {"bodies apart stay put", 3, false, false, 0, 0},
  };
  NavSpacing spacing;
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto& pushes =
        spacing.resolve({{0, 0, 0, 0.4f, c.firstHolds}, {1, c.gap, 0, 0.4f, c.secondHolds}});
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_NEAR(pushes[0].x, c.firstPush, 1e-5f);
    EXPECT_NEAR(pushes[1].x, c.secondPush, 1e-5f);
    EXPECT_EQ(pushes[0].z, 0);
    EXPECT_EQ(pushes[1].z, 0);
  }
}

TEST(NavSpacing, BodiesOnOneSpotSpreadOutEachItsOwnWay) {
  // A score of bodies on exactly one spot, as agents held against the same wall corner end up.
  std::vector<NavSpacing::Body> pile;
  for (int slot = 0; slot < 20; ++slot) pile.push_back({slot * 3, 5, -7, 0.4f, false});
  NavSpacing spacing;
  const auto& pushes = spacing.resolve(pile);
  std::set<std::pair<int, int>> ways;
  for (const NavSpacing::Push& p : pushes) {
    EXPECT_GT(length(p), 0.01f) << "every one of them moves";
    EXPECT_LE(length(p), 0.4f + 1e-5f) << "by no more than its radius";
    ways.insert({int(std::lround(p.x * 1000)), int(std::lround(p.z * 1000))});
  }
  EXPECT_EQ(ways.size(), pile.size()) << "no two go the same way";

  // Two on one spot go opposite ways, by half the distance they should keep.
  const auto& two = spacing.resolve({{4, 1, 1, 0.4f, false}, {9, 1, 1, 0.4f, false}});
  EXPECT_NEAR(length(two[0]), 0.2f, 1e-5f);
  EXPECT_NEAR(two[0].x, -two[1].x, 1e-5f);
  EXPECT_NEAR(two[0].z, -two[1].z, 1e-5f);
}

TEST(NavSpacing, NeighboursAcrossSquaresAndSizesAreFound) {
  // Bodies of different sizes either side of square borders, at negative and positive places.
  NavSpacing spacing;
  const auto& pushes = spacing.resolve(
      {{0, -0.05f, 0.05f, 0.3f, false}, {1, 0.05f, -0.05f, 1.2f, false}, {2, 40, 40, 0.3f, false}});
  EXPECT_GT(length(pushes[0]), 0.1f);
  EXPECT_GT(length(pushes[1]), 0.1f);
  EXPECT_EQ(length(pushes[2]), 0);
  EXPECT_TRUE(spacing.resolve({}).empty());
}

}  // namespace
