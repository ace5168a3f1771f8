/*
 * Checks how a rectangle is worked out from anchors, pivot, position and size, both in canvas
 * reference units and in screen pixels. Each test sets a screen size or keeps the fixture's 1280 x
 * 720, builds boxes on a canvas and reads referenceRect() and screenRect() straight away. No frame
 * is stepped, so a changed field must show in the very next read. One table of HUD layouts serves
 * two screens of the same shape, and the remaining tests cover other shapes, scale modes, edge
 * pinning, nesting, node scale and a screen with no size.
 */
#include <cmath>

#include "UiFixture.h"
#include "platform/engine/ui/UiPlacement.h"

namespace outpost {
namespace {

class RectLayoutTest : public testing::UiFixture {
 protected:
  // box() has already stored position and size, and writing the anchors afterwards leaves both
  // numbers as they are. They only take on a new meaning: position counts from the new anchors,
  // and size is added to the span between them.
  RectLayout& place(SceneObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position,
                    Vec2 size) {
    RectLayout& l = box(parent, "Box", position, size);
    l.anchorMin = anchorMin;
    l.anchorMax = anchorMax;
    l.pivot = pivot;
    return l;
  }
};

// The tolerance is absolute, a thousandth of a unit or pixel, because scales such as 0.92376 do
// not give exact floats.
void expectRect(const LayoutRect& actual, const LayoutRect& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// Width and height are the anchor span plus size, held at zero or above. The corner is the point a
// pivot's share along the span, plus position, less the pivot's share of the size. For the pause
// button x = 1280 - 10 - 96 = 1174 and y = 720 - 10 - 96 = 614. The flip to the screen gives 720 -
// 614 - 96 = 10.
struct LayoutCase {
  const char* what;
  Vec2 anchorMin, anchorMax, pivot, position, size;
  LayoutRect reference;  // on a 1280 x 720 canvas: reference pixels, origin bottom-left, y up
  LayoutRect screen;     // on a 1280 x 720 screen: pixels, origin top-left, y down
};

// clang-format off
const LayoutCase kHudLayouts[] = {
    // what                            anchorMin   anchorMax   pivot       position    size
    {"centred box",                    {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0},     {200, 100},
     {540, 310, 200, 100},  {540, 310, 200, 100}},
    {"health bar bottom-left",         {0, 0},     {0, 0},     {0, 0},     {20, 20},   {300, 40},
     {20, 20, 300, 40},     {20, 660, 300, 40}},
    {"pause button top-right",         {1, 1},     {1, 1},     {1, 1},     {-10, -10}, {96, 96},
     {1174, 614, 96, 96},   {1174, 10, 96, 96}},
    {"pivot at the centre of a corner", {1, 1},    {1, 1},     {.5f, .5f}, {-58, -58}, {96, 96},
     {1174, 614, 96, 96},   {1174, 10, 96, 96}},
    {"kills top-centre",               {.5f, 1},   {.5f, 1},   {.5f, 1},   {0, -8},    {240, 48},
     {520, 664, 240, 48},   {520, 8, 240, 48}},
    {"full-screen backdrop inset 20",  {0, 0},     {1, 1},     {.5f, .5f}, {0, 0},     {-40, -40},
     {20, 20, 1240, 680},   {20, 20, 1240, 680}},
    {"top strip",                      {0, 1},     {1, 1},     {.5f, 1},   {0, 0},     {0, 50},
     {0, 670, 1280, 50},    {0, 0, 1280, 50}},
    {"stretched and offset",           {0, 0},     {1, .5f},   {.5f, .5f}, {10, 5},    {0, 0},
     {10, 5, 1280, 360},    {10, 355, 1280, 360}},
    {"size shrunk below the span",     {.4f, .4f}, {.6f, .6f}, {0, 0},     {0, 0},     {-999, -999},
     {512, 288, 0, 0},      {512, 432, 0, 0}},
};
// clang-format on

TEST_F(RectLayoutTest, AnchorsPivotAndOffsetsPlaceTheRectangleAt1280x720) {
  Canvas& hud = canvas("HUD");
  for (const LayoutCase& c : kHudLayouts) {
    SCOPED_TRACE(c.what);
    // Boxes from earlier cases stay on the canvas, so this also relies on siblings not moving one
    // another.
    RectLayout& l = place(hud.object(), c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
    expectRect(l.referenceRect(), c.reference);
    expectRect(l.screenRect(), c.screen);
  }
}

TEST_F(RectLayoutTest, ASixteenByNineScreenScalesTheSameLayout) {
  screen(1920, 1080);
  Canvas& hud = canvas("HUD");
  EXPECT_FLOAT_EQ(hud.scaleFactor(), 1.5f);
  for (const LayoutCase& c : kHudLayouts) {
    SCOPED_TRACE(c.what);
    RectLayout& l = place(hud.object(), c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
    expectRect(l.referenceRect(), c.reference);
    // The reference rectangle stays the same while the pixels grow by half: the pause button goes
    // from 1174, 10, 96, 96 to 1761, 15, 144, 144.
    expectRect(l.screenRect(), c.screen.scaled(1.5f));
  }
}

TEST_F(RectLayoutTest, AnotherScreenShapeKeepsEdgesPinnedAndSizesScaled) {
  // 4:3: width ratio 0.8, height ratio 16/15; halfway between them (geometrically) is 0.92376.
  screen(1024, 768);
  Canvas& hud = canvas("HUD");
  const float s = 0.9237604f;
  EXPECT_NEAR(hud.scaleFactor(), s, 1e-5f);
  // The canvas is the screen divided by the scale: 1024 / 0.92376 = 1108.51 and 768 / 0.92376 =
  // 831.38. It is no longer 1280 x 720, so anchors resolve against this new size.
  expectRect(hud.referenceRect(), {0, 0, 1108.5125f, 831.3844f});

  RectLayout& pause = place(hud.object(), {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {96, 96});
  // 106 is the 10 unit margin plus the 96 unit width, both scaled and then taken from the real
  // right edge.
  expectRect(pause.screenRect(), {1024 - 106 * s, 10 * s, 96 * s, 96 * s});
  RectLayout& health = place(hud.object(), {0, 0}, {0, 0}, {0, 0}, {20, 20}, {300, 40});
  // The top edge lies 20 + 40 = 60 scaled units above the bottom of the screen.
  expectRect(health.screenRect(), {20 * s, 768 - 60 * s, 300 * s, 40 * s});
  RectLayout& centred =
      place(hud.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100});
  expectRect(centred.screenRect(), {512 - 100 * s, 384 - 50 * s, 200 * s, 100 * s});
  RectLayout& backdrop = place(hud.object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0});
  expectRect(backdrop.screenRect(), {0, 0, 1024, 768});
}

TEST_F(RectLayoutTest, MatchingWidthOrHeightPicksWhichRatioRules) {
  screen(1024, 768);
  Canvas& hud = canvas("HUD");
  hud.setMatchWidthOrHeight(0);
  // At 0 the width alone rules: 1024 / 1280 = 0.8, which keeps the canvas exactly 1280 units wide.
  // At 1 the height does the same for 720.
  EXPECT_NEAR(hud.scaleFactor(), 0.8f, 1e-5f);
  EXPECT_NEAR(hud.referenceRect().width, 1280, 1e-2f);
  hud.setMatchWidthOrHeight(1);
  EXPECT_NEAR(hud.scaleFactor(), 768.0f / 720.0f, 1e-5f);
  EXPECT_NEAR(hud.referenceRect().height, 720, 1e-2f);
  hud.setMatchWidthOrHeight(7);  // out of range: held at the end
  EXPECT_FLOAT_EQ(hud.matchWidthOrHeight(), 1);
  // In this mode the scale is 1 even though the match value is still held at 1, which gave 768 /
  // 720 just before.
  hud.scaleMode = Canvas::ScaleMode::ScreenPixels;
  EXPECT_FLOAT_EQ(hud.scaleFactor(), 1);
  expectRect(hud.referenceRect(), {0, 0, 1024, 768});
}

TEST_F(RectLayoutTest, ScreenPixelPlacementFromTheEdgesOnAConstantPixelCanvas) {
  // The simulated advert overlay lays itself out in screen pixels from the screen's edges.
  screen(1920, 1080);
  Canvas& overlay = canvas("SdkTestCanvas", 999);
  overlay.scaleMode = Canvas::ScaleMode::ScreenPixels;

  RectLayout& banner = box(overlay.object(), "bannerImg", {}, {});
  banner.pinToEdge(RectLayout::Edge::Left, 0, 1920);
  banner.pinToEdge(RectLayout::Edge::Bottom, 0, 50);
  expectRect(banner.screenRect(), {0, 1030, 1920, 50});
  // Pinning to the top replaces the bottom pin but leaves the horizontal one alone, so the banner
  // stays 1920 wide. Each call settles one axis only.
  banner.pinToEdge(RectLayout::Edge::Top, 0, 32);
  expectRect(banner.screenRect(), {0, 0, 1920, 32});

  RectLayout& close = box(overlay.object(), "adsCloseBtn", {}, {});
  close.pivot = {0.25f, 0.75f};  // the edge helpers place the rectangle whatever the pivot
  close.pinToEdge(RectLayout::Edge::Left, 1920 - 100, 50);
  // The inset is measured from the bottom, so on the screen the top edge is at 1080 - 980 - 50 =
  // 50.
  close.pinToEdge(RectLayout::Edge::Bottom, 1080 - 100, 50);
  expectRect(close.referenceRect(), {1820, 980, 50, 50});
  expectRect(close.screenRect(), {1820, 50, 50, 50});  // 50 in from the right and top edges
  // The arguments are inset, then size: 1920 - 50 - 50 = 1820, the same place as the pin from the
  // left.
  close.pinToEdge(RectLayout::Edge::Right, 50, 50);
  expectRect(close.screenRect(), {1820, 50, 50, 50});
}

TEST_F(RectLayoutTest, ObjectsWithoutALayoutTakeTheirParentsWholeRectangle) {
  Canvas& hud = canvas("HUD");
  RectLayout& card = box(hud.object(), "Card", {100, 0}, {400, 300});  // x 540..940, y 210..510
  SceneObject& group = world.createObject("Group", &card.object());    // no layout
  // The anchor is the group's bottom-right corner, which is the card's: 940, 210. The offset moves
  // it to 930, 220, and the pivot puts the box 50 to the left of that, at 880.
  RectLayout& corner = place(group, {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 20});
  expectRect(UiPlacement::of(group)->referenceRect(), {540, 210, 400, 300});
  expectRect(corner.referenceRect(), {880, 220, 50, 20});

  // Off any canvas there is nothing to lay out against.
  SceneObject& loose = world.createObject("Loose");
  EXPECT_FALSE(UiPlacement::of(loose).has_value());
  EXPECT_EQ(loose.addComponent<RectLayout>()->referenceRect(), LayoutRect{});
}

TEST_F(RectLayoutTest, NodeScaleGrowsARectangleAndItsChildrenAboutItsPivot) {
  Canvas& hud = canvas("HUD");
  RectLayout& coins = box(hud.object(), "Coins", {}, {100, 40});  // 590..690, 340..380
  RectLayout& label = box(coins.object(), "Label", {}, {});
  label.stretchToParent();
  // The pivot is the fixed point at 640, 360. Doubling the width gives 540..740 and halving the
  // height gives 350..370. The label has no scale of its own and must match through its parent.
  coins.node().setLocalScale({2, 0.5f, 1});
  expectRect(coins.referenceRect(), {540, 350, 200, 20});
  expectRect(label.referenceRect(), {540, 350, 200, 20});
  coins.pivot = {0, 0};  // the same box grows from its bottom-left corner instead
  coins.anchoredPosition = {-50, -20};
  expectRect(coins.referenceRect(), {590, 340, 200, 20});
}

TEST_F(RectLayoutTest, AnEmptyScreenYieldsFiniteRectangles) {
  screen(0, 0);  // a minimised window
  Canvas& hud = canvas("HUD");
  RectLayout& l = place(hud.object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-40, -40});
  LayoutRect r = l.screenRect();
  // A scale of zero would make any division by it infinite or NaN, so it has to stay positive even
  // here.
  EXPECT_TRUE(std::isfinite(hud.scaleFactor()) && hud.scaleFactor() > 0);
  EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.width));
  // The size of -40 has no span to be taken from, so the width must be held at zero instead of
  // going negative.
  EXPECT_GE(r.width, 0);
}

}  // namespace
}  // namespace outpost
