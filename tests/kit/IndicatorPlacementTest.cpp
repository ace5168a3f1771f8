// Where the HUD puts an off-screen indicator.
#include <gtest/gtest.h>

#include "platform/indicator/IndicatorPlacement.h"

namespace outpost {
namespace {

// Places targets for a camera at the origin looking along +z, with a 60 degree view and a margin
// of 40. Those out of view go to the edge less the margin: 1280 - 40 = 1240 on the right, 720 - 40
// = 680 at the bottom.
TEST(IndicatorPlacement, TargetsInViewAreMarkedInPlaceOthersOnTheEdgeTowardsThem) {
  const Vec2 screen{1280, 720};
  struct Case {
    const char* what;
    Vec3 target;
    bool onScreen;
    Vec2 position;
    float angle;
  };
  const Case cases[] = {
      {"straight ahead", {0, 0, 10}, true, {640, 360}, 0},
      {"far to the right", {50, 0, 10}, false, {1240, 360}, 90},
      {"far to the left", {-50, 0, 10}, false, {40, 360}, -90},
      {"high above", {0, 50, 10}, false, {640, 40}, 0},
      {"behind, to the right", {5, 0, -10}, false, {1240, 360}, 90},
      {"straight behind: the bottom edge", {0, 0, -10}, false, {640, 680}, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto p = IndicatorPlacement::place(c.target, {}, Quat{}, 60, screen, 40);
    EXPECT_EQ(p.onScreen, c.onScreen);
    EXPECT_NEAR(p.position.x, c.position.x, 0.5f);
    EXPECT_NEAR(p.position.y, c.position.y, 0.5f);
    // Only the size is compared, as 180 and -180 are the same direction; the position tells left
    // from right.
    EXPECT_NEAR(std::fabs(p.angle), std::fabs(c.angle), 0.5f);
  }
}

}  // namespace
}  // namespace outpost
