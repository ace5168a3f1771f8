/*
 * Feeds ShadowCasterCache::plan a list of casters frame by frame and checks the plan it returns:
 * whether the still copy is redrawn, and which casters go into it or are drawn on top. The cache
 * carries state from one call to the next, so the number and order of plan calls are part of each
 * case. Tests that need a filled copy start from settledWall, which runs just enough frames for
 * the wall to count as resting.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/render/ShadowCasterCache.h"

using namespace outpost;

namespace {

using Caster = ShadowCasterCache::Caster;

const Mat4 kSun = Mat4::trs({0, 0, 0}, Quat::euler(50, 30, 0), {1, 1, 1});
// Differs from kSun in position alone, so a redraw under it cannot come from a turned sun.
const Mat4 kSunMoved = Mat4::trs({4, 0, 0}, Quat::euler(50, 30, 0), {1, 1, 1});

Caster wall(float x = 0, bool shown = true) {
  return {1, Mat4::trs({x, 1.5f, 0}, {}, {0.4f, 3, 6}), shown};
}
Caster soldier(float x) {
  return {2, Mat4::trs({x, 0.9f, 4}, {}, {0.5f, 1.8f, 0.5f}), true};
}

// A wall standing still long enough to be in the still copy, beside a soldier on the move.
ShadowCasterCache settledWall() {
  ShadowCasterCache cache;
  for (int frame = 0; frame < ShadowCasterCache::kRestFrames; ++frame)
    cache.plan(kSun, {wall(), soldier(0.1f * float(frame))});
  return cache;
}

}  // namespace

TEST(ShadowCasterCache, ACasterAtRestGoesIntoTheStillCopyOnceWhileAMovingOneStaysOnTop) {
  ShadowCasterCache cache;
  for (int frame = 1; frame <= ShadowCasterCache::kRestFrames + 2; ++frame) {
    SCOPED_TRACE(frame);
    const auto& plan = cache.plan(kSun, {wall(), soldier(0.1f * float(frame))});
    EXPECT_EQ(plan.redraw, frame == 1) << "only the first frame has no copy to start from";
    // The wall is on top for the frames before kRestFrames and enters the copy on that frame.
    // Later both flags are false, as the copy already holds it.
    EXPECT_EQ(plan.intoStill[0], frame == ShadowCasterCache::kRestFrames);
    EXPECT_EQ(plan.onTop[0], frame < ShadowCasterCache::kRestFrames);
    EXPECT_FALSE(plan.intoStill[1]);
    EXPECT_TRUE(plan.onTop[1]);
  }
}

// Whatever made the copy wrong must redraw it, or a shadow stays behind where a thing was.
TEST(ShadowCasterCache, TheStillCopyIsRedrawnWhenTheSunsViewOrACasterInItChanges) {
  struct Case {
    const char* what;
    Mat4 sun;
    std::vector<Caster> casters;
    bool redraw, wallIntoStill, wallOnTop;
  };
  const Case cases[] = {
      {"only the soldier moved", kSun, {wall(), soldier(5)}, false, false, false},
      {"the map followed the camera", kSunMoved, {wall(), soldier(5)}, true, true, false},
      {"the wall moved", kSun, {wall(0.01f), soldier(5)}, true, false, true},
      {"the wall was knocked down", kSun, {soldier(5)}, true, false, false},
      {"the wall is left out of the map but still there",
       kSun,
       {wall(0, false), soldier(5)},
       false,
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShadowCasterCache cache = settledWall();
    const auto& plan = cache.plan(c.sun, c.casters);
    EXPECT_EQ(plan.redraw, c.redraw);
    ASSERT_EQ(plan.intoStill.size(), c.casters.size());
    ASSERT_EQ(plan.onTop.size(), c.casters.size());
    // With the wall knocked down, index 0 is the soldier, so the wall's flags have nothing to be
    // compared with.
    if (c.casters.size() == 2) {
      EXPECT_EQ(plan.intoStill[0], c.wallIntoStill);
      EXPECT_EQ(plan.onTop[0], c.wallOnTop);
    }
    EXPECT_TRUE(plan.onTop.back()) << "the soldier is drawn over the copy";
  }
}

TEST(ShadowCasterCache, ACasterThatCameBackOrAForgottenCopyStartsOver) {
  ShadowCasterCache cache = settledWall();
  // This frame without the wall already takes it out of the copy, which is why its return on the
  // next frame needs no redraw.
  cache.plan(kSun, {soldier(5)});
  const auto& back = cache.plan(kSun, {wall(), soldier(6)});
  EXPECT_FALSE(back.redraw);
  EXPECT_TRUE(back.onTop[0]) << "it has to stand still again before it goes into the copy";

  ShadowCasterCache forgotten = settledWall();
  forgotten.forget();
  const auto& plan = forgotten.plan(kSun, {wall(), soldier(5)});
  EXPECT_TRUE(plan.redraw);
  EXPECT_TRUE(plan.onTop[0]);
}

TEST(ShadowCasterCache, TwinCastersAreDrawnIntoTheCopyOnce) {
  ShadowCasterCache cache;
  ShadowCasterCache::Plan plan;
  for (int frame = 0; frame < ShadowCasterCache::kRestFrames; ++frame)
    plan = cache.plan(kSun, {wall(), wall()});
  // Both twins have rested equally long, yet only the first is drawn into the copy; the second
  // counts as covered by it.
  EXPECT_TRUE(plan.intoStill[0]);
  EXPECT_FALSE(plan.intoStill[1]);
  EXPECT_FALSE(plan.onTop[1]);
}
