#include "platform/engine/navigation/NavSpacing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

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

TEST(NavSpacing, AThrongIsPartedAsIfEveryPairWereLookedAt) {
  // A throng of mixed sizes, walkers and standers, across squares and both signs, some on one
  // spot: each push must be what looking at every other body would give.
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> at(-3, 3), size(0.2f, 0.6f);
  std::vector<NavSpacing::Body> throng;
  for (int slot = 0; slot < 300; ++slot)
    throng.push_back({slot, at(rng), at(rng), size(rng), slot % 3 == 0});
  throng.push_back({300, throng[7].x, throng[7].z, 0.4f, false});

  std::vector<NavSpacing::Push> expected(throng.size());
  for (std::size_t i = 0; i < throng.size(); ++i) {
    const NavSpacing::Body& b = throng[i];
    for (std::size_t j = 0; j < throng.size(); ++j) {
      const NavSpacing::Body& o = throng[j];
      const float reach = 0.5f * (b.radius + o.radius);
      float dx = b.x - o.x, dz = b.z - o.z, d = std::hypot(dx, dz);
      if (i == j || d >= reach) continue;
      if (d < 1e-4f) {
        const float angle =
            2.39996323f * float(std::min(b.slot, o.slot)) + float(std::max(b.slot, o.slot));
        dx = (b.slot < o.slot ? 1.0f : -1.0f) * std::cos(angle);
        dz = (b.slot < o.slot ? 1.0f : -1.0f) * std::sin(angle);
        d = 1;
      }
      const float share = b.holding == o.holding ? 0.5f : (b.holding ? 0.0f : 1.0f);
      const float overlap = reach - std::hypot(b.x - o.x, b.z - o.z);
      expected[i].x += dx / d * overlap * share;
      expected[i].z += dz / d * overlap * share;
    }
    const float l = length(expected[i]);
    if (l > b.radius) expected[i] = {expected[i].x * b.radius / l, expected[i].z * b.radius / l};
  }

  NavSpacing spacing;
  const auto& pushes = spacing.resolve(throng);
  ASSERT_EQ(pushes.size(), throng.size());
  int moved = 0;
  for (std::size_t i = 0; i < throng.size(); ++i) {
    EXPECT_NEAR(pushes[i].x, expected[i].x, 1e-4f) << "body " << i;
    EXPECT_NEAR(pushes[i].z, expected[i].z, 1e-4f) << "body " << i;
    moved += length(pushes[i]) > 0;
  }
  EXPECT_GT(moved, 100) << "the throng is dense enough to need parting";
}

}  // namespace
