// The soldier's markers on the debug overlay: what it draws, and that the overlay draws nothing
// while it is off.
#include <gtest/gtest.h>

#include "AiScene.h"
#include "platform/engine/render/DebugOverlay.h"

namespace outpost::testing {
namespace {

constexpr Color kGreen{0, 1, 0}, kRed{1, 0, 0};

class DebugMarkersTest : public AiScene {
 protected:
  // A soldier that only stands there, looking at the player.
  AI& lookingAtThePlayer(Vec3 feet, bool markers) {
    AI& ai = soldier(feet, 0, [&](AI& a) {
      a.spawned = true;
      a.drawDebugGizmos = markers;
    });
    frames(1);
    ai.target = Ref<Node>(&rig.player->node());
    ai.targetEyeHeight = 0.25f * rig.walker->capsuleHeight();
    ai.lastVisibleTargetPosition = rig.player->node().position() + Vec3{0, ai.targetEyeHeight, 0};
    return ai;
  }
  static bool near(Vec3 a, Vec3 b) { return distance(a, b) < 1e-3f; }
};

TEST_F(DebugMarkersTest, TheOverlayShowsASoldiersEyesSightTargetAndFootprintOnlyWhileOn) {
  bake();
  player({0, 0, 10});
  AI& ai = lookingAtThePlayer({0, 0, 0}, true);
  lookingAtThePlayer({5, 0, 0}, false);  // one that keeps its markers to itself
  DebugOverlay& overlay = DebugOverlay::of(world);
  EXPECT_FALSE(overlay.enabled) << "off until asked for";
  EXPECT_TRUE(overlay.collect(world).empty());

  overlay.enabled = true;
  const DebugDraw& draw = overlay.collect(world);
  const Vec3 feet = ai.node().position(), eye = feet + Vec3{0, 1.6f, 0};
  ASSERT_EQ(draw.lines().size(), 2u);
  const DebugDraw::Line& sight = draw.lines().at(0);
  EXPECT_TRUE(near(sight.from, eye));
  EXPECT_TRUE(near(sight.to, ai.lastVisibleTargetPosition));
  EXPECT_EQ(sight.colour, kGreen) << "nothing stands between it and the player";
  const DebugDraw::Line& toTarget = draw.lines().at(1);
  EXPECT_TRUE(near(toTarget.from, feet));
  EXPECT_TRUE(near(toTarget.to, rig.player->node().position()));

  // Feet and eyes, then the footprint ahead and to either side at the agent's radius.
  const float r = ai.agent->radius();
  const struct {
    Vec3 centre;
    float radius;
  } spheres[] = {{feet, 0.2f},
                 {eye, 0.2f},
                 {feet + Vec3{0, 0, r}, 0.1f},
                 {feet + Vec3{r, 0, 0}, 0.1f},
                 {feet - Vec3{r, 0, 0}, 0.1f}};
  ASSERT_EQ(draw.spheres().size(), std::size(spheres));
  for (std::size_t i = 0; i < std::size(spheres); ++i) {
    EXPECT_TRUE(near(draw.spheres()[i].centre, spheres[i].centre)) << i;
    EXPECT_FLOAT_EQ(draw.spheres()[i].radius, spheres[i].radius) << i;
  }

  // A wall in between turns the line of sight red.
  box("Wall", {0, 1.5f, 5}, {6, 3, 0.3f});
  EXPECT_EQ(overlay.collect(world).lines().at(0).colour, kRed);

  // A switched-off soldier shows nothing; so does the overlay once off.
  ai.setEnabled(false);
  EXPECT_TRUE(overlay.collect(world).empty());
  ai.setEnabled(true);
  EXPECT_FALSE(overlay.collect(world).empty());
  overlay.enabled = false;
  EXPECT_TRUE(overlay.collect(world).empty());
}

}  // namespace
}  // namespace outpost::testing
