/*
 * Drives the on-screen touch controls with scripted fingers and checks the actions and axes that
 * reach the input object, the rectangles the controls occupy and the canvas they draw. The fixture
 * holds one input object and one set of controls; touches go into the first, the controls read
 * them and write back, and the result is readable one frame later. So the fixture tests repeat one
 * order: touch calls, frame(), checks, settle(). The last two tests do without that cycle and
 * check the layout alone: its JSON form, its limits and how it maps to screen positions.
 */
#include "platform/touch/TouchControls.h"

#include <gtest/gtest.h>

#include "platform/engine/input/EngineInput.h"
#include "platform/engine/input/InputBindings.h"
#include "platform/engine/ui/Canvas.h"

using namespace outpost;

namespace {

// At the default look settings a finger turns 0.5 degrees per reference pixel, 2 per look unit.
constexpr float kLookUnitsPerPixel = 0.25f;

// Runs one frame: what the fingers did is published, the controls read it, and what they wrote
// shows in the next frame, which is what `after` sees.
class TouchControlsTest : public ::testing::Test {
 protected:
  // Runs one whole frame and opens a second, which stays open so the checks can read what the
  // controls wrote. settle() has to close it before the next touch calls and frame(), or
  // beginFrame() would be called twice without an endFrame() between.
  void frame() {
    input_.beginFrame();
    controls_.update(input_);
    input_.endFrame();
    input_.beginFrame();
  }
  void settle() { input_.endFrame(); }
  // Reference pixels to the window pixels of a 2560x1440 window (twice the layout).
  static Vec2 at(float x, float y) { return {x * 2, y * 2}; }
  static Vec2 centreOf(const PixelRect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
  // Where a button is on the test's window, in reference pixels.
  PixelRect rectOf(const TouchButton& b) const {
    // screenRect() answers in window pixels. Halving gives reference pixels, which at() doubles
    // again when the finger is placed, so tests can add offsets in layout units.
    const PixelRect r = controls_.screenRect(b);
    return {r.x / 2, r.y / 2, r.width / 2, r.height / 2};
  }
  Vec2 stickCentre() const { return controls_.stickCentre() * 0.5f; }

  // Both calls come before any touch: the doubling in at() holds only for this window size, and
  // out of play the controls write nothing.
  void SetUp() override {
    controls_.setScreenSize(2560, 1440);
    input_.setInPlay(true);
  }
  EngineInput input_;
  TouchControls controls_;
};

// Each button gets its own finger id and is released before the next is pressed. The press shows
// as actionDown and the lift as actionUp, each read in the frame right after the touch call.
TEST_F(TouchControlsTest, EveryButtonHoldsItsActionWhileTheFingerStaysOnIt) {
  std::int64_t id = 1;
  for (const TouchButton& button : TouchControls::buttons()) {
    SCOPED_TRACE(std::string(button.label));
    const Vec2 c = centreOf(rectOf(button));
    input_.beginTouch(id, at(c.x, c.y));
    frame();
    EXPECT_TRUE(input_.actionDown(button.action));
    EXPECT_TRUE(controls_.held(button.action));
    settle();
    input_.endTouch(id, at(c.x, c.y));
    frame();
    EXPECT_TRUE(input_.actionUp(button.action));
    settle();
    ++id;
  }
}

// True when one rectangle lies wholly to the side of, above or below the other. Shared edges count
// as apart: a right edge at 100 and a left edge at 100 do not overlap.
bool apart(const PixelRect& a, const PixelRect& b) {
  return a.right() <= b.x || b.right() <= a.x || a.bottom() <= b.y || b.bottom() <= a.y;
}

TEST_F(TouchControlsTest, ButtonsAreBigEnoughForAThumbAndDoNotOverlapOnAnyScreenShape) {
  struct Screen {
    int width, height;
  };
  // 16:9, 4:3 (a tablet), 19.5:9 (a tall phone), and a small window.
  for (Screen screen :
       {Screen{1280, 720}, Screen{1024, 768}, Screen{2340, 1080}, Screen{640, 360}}) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    controls_.setScreenSize(screen.width, screen.height);
    // The 96-pixel minimum below is in reference units, so it is scaled to each screen with the
    // canvas's own scale; the 0.01 allows for float rounding.
    const float scale = Canvas::scaleFor(TouchControls::kReference,
                                         {float(screen.width), float(screen.height)}, 0.5f);
    const auto& all = TouchControls::buttons();
    const float r = controls_.stickRadius();
    const Vec2 c = controls_.stickCentre();
    // The round stick is tested as the square around it, which is stricter than the circle because
    // a button may not enter the corners either.
    const PixelRect stick{c.x - r, c.y - r, 2 * r, 2 * r};
    EXPECT_GE(stick.x, 0);
    EXPECT_LE(stick.bottom(), float(screen.height));
    for (std::size_t i = 0; i < all.size(); ++i) {
      const PixelRect a = controls_.screenRect(all[i]);
      EXPECT_GE(a.width, 96 * scale - 0.01f) << all[i].label;
      EXPECT_GE(a.height, 96 * scale - 0.01f) << all[i].label;
      EXPECT_GE(a.y, 0) << all[i].label;
      EXPECT_LE(a.right(), float(screen.width)) << all[i].label;
      EXPECT_LE(a.bottom(), float(screen.height)) << all[i].label;
      EXPECT_TRUE(apart(a, stick)) << all[i].label << " and the stick";
      // Starting at i + 1 checks each pair once and never a button against itself.
      for (std::size_t j = i + 1; j < all.size(); ++j)
        EXPECT_TRUE(apart(a, controls_.screenRect(all[j])))
            << all[i].label << " and " << all[j].label;
    }
  }
}

// The finger never lifts: moving 300 reference pixels left of the button's centre must be enough
// to release the action.
TEST_F(TouchControlsTest, SlidingOffAButtonLetsGoOfIt) {
  const Vec2 c = centreOf(rectOf(TouchControls::buttons()[0]));
  input_.beginTouch(7, at(c.x, c.y));
  frame();
  settle();
  input_.moveTouch(7, at(c.x - 300, c.y));
  frame();
  EXPECT_TRUE(input_.actionUp(TouchControls::buttons()[0].action));
  settle();
}

// The stick's value is a vector of length at most 1, with up positive although screen y grows
// downwards. Pulling 1000 pixels up and half a radius right is almost straight up, so after
// clamping y stays above 0.99 while x is small. Both axes must match that vector, then return to
// exactly zero on release.
TEST_F(TouchControlsTest, StickSetsMoveAxesClampedToItsRimAndCentresOnRelease) {
  const Vec2 c = stickCentre();
  input_.beginTouch(3, at(c.x, c.y));
  frame();
  settle();
  // Halfway right and further than the rim upwards (screen y down is back).
  input_.moveTouch(3, at(c.x + TouchLayout::defaults().stickRadius * 0.5f, c.y - 1000));
  frame();
  const Vec2 s = controls_.stick();
  EXPECT_NEAR(s.length(), 1.0f, 1e-4f);
  EXPECT_GT(s.y, 0.99f);
  EXPECT_NEAR(input_.axis(kAxisVertical), s.y, 1e-5f);
  EXPECT_NEAR(input_.axis(kAxisHorizontal), s.x, 1e-5f);
  settle();
  input_.endTouch(3, at(c.x, c.y - 1000));
  frame();
  EXPECT_EQ(input_.axis(kAxisVertical), 0.0f);
  EXPECT_EQ(input_.axis(kAxisHorizontal), 0.0f);
  settle();
}

TEST_F(TouchControlsTest, DraggingTheLookAreaTurnsOnceAndASecondLeftFingerLooks) {
  input_.beginTouch(1, at(800, 200));
  frame();
  settle();
  input_.moveTouch(1, at(840, 180));
  frame();
  // The finger went 40 reference pixels right and 20 up, so the axes read 40 * 0.25 = 10 and 20 *
  // 0.25 = 5; upward movement is positive.
  EXPECT_FLOAT_EQ(input_.axis(kAxisMouseX), 40 * kLookUnitsPerPixel);
  EXPECT_FLOAT_EQ(input_.axis(kAxisMouseY), 20 * kLookUnitsPerPixel);
  settle();
  // A frame with no new movement: the look axes carry the change since the last frame, not the
  // distance from where the finger landed.
  frame();
  EXPECT_EQ(input_.axis(kAxisMouseX), 0.0f) << "a still finger does not keep turning";
  settle();

  // With the stick taken, another finger on the left looks instead of stealing it.
  input_.beginTouch(2, at(stickCentre().x, stickCentre().y));
  input_.beginTouch(3, at(300, 300));
  frame();
  settle();
  input_.moveTouch(3, at(310, 300));
  frame();
  EXPECT_FLOAT_EQ(input_.axis(kAxisMouseX), 10 * kLookUnitsPerPixel);
  // Finger 3 moved right by 10 pixels; a zero here shows that the movement went to the view alone
  // and the stick stayed with finger 2.
  EXPECT_EQ(input_.axis(kAxisHorizontal), 0.0f);
  settle();
}

TEST_F(TouchControlsTest, SwitchedOffOrOutOfPlayTheyWriteNothingAndDrawNothing) {
  const Vec2 c = centreOf(rectOf(TouchControls::buttons()[0]));
  for (bool switchedOff : {true, false}) {
    SCOPED_TRACE(switchedOff ? "switched off" : "out of play");
    controls_.visible = !switchedOff;
    // Only one condition blocks the controls in each pass: first hidden but in play, then visible
    // but out of play.
    input_.setInPlay(switchedOff);
    input_.beginTouch(1, at(c.x, c.y));
    frame();
    EXPECT_FALSE(input_.actionHeld(TouchControls::buttons()[0].action));
    SceneFrame drawn;
    controls_.draw(drawn);
    EXPECT_TRUE(drawn.canvases.empty());
    settle();
    // The finger is lifted and a frame run before the next pass, which lands the same id again.
    input_.endTouch(1, at(c.x, c.y));
    frame();
    settle();
  }
  controls_.visible = true;
  input_.setInPlay(true);
  frame();
  SceneFrame drawn;
  controls_.draw(drawn);
  ASSERT_EQ(drawn.canvases.size(), 1u);
  // More items than buttons, so the canvas holds something beyond a single item per button.
  EXPECT_GT(drawn.canvases[0].items.size(), TouchControls::buttons().size());
  settle();
}

// Two fingers are down at once, one on a button and one on the stick, and neither is lifted during
// the test. The release has to come from leaving play, not from a touch ending.
TEST_F(TouchControlsTest, LeavingPlayLetsGoOfTheStickAndEveryButtonHeld) {
  const Vec2 fire = centreOf(rectOf(TouchControls::buttons()[0]));
  const Vec2 c = stickCentre();
  input_.beginTouch(1, at(fire.x, fire.y));
  input_.beginTouch(2, at(c.x, c.y));
  frame();
  settle();
  input_.moveTouch(2, at(c.x, c.y - 200));
  frame();
  ASSERT_TRUE(input_.actionHeld(TouchControls::buttons()[0].action));
  ASSERT_GT(input_.axis(kAxisVertical), 0.9f);
  settle();
  // The pause panel comes up under the player's thumbs.
  input_.setInPlay(false);
  frame();
  EXPECT_FALSE(input_.actionHeld(TouchControls::buttons()[0].action));
  EXPECT_EQ(input_.axis(kAxisVertical), 0.0f);
  settle();
  // Back in play, the thumbs still down do nothing until they lift and land again.
  input_.setInPlay(true);
  // The thumb moves while still 150 pixels above the stick's centre, which would push the axis
  // forward if the old touch were picked up again.
  input_.moveTouch(2, at(c.x, c.y - 150));
  frame();
  EXPECT_EQ(input_.axis(kAxisVertical), 0.0f);
  EXPECT_FALSE(input_.actionHeld(TouchControls::buttons()[0].action));
  settle();
}

TEST_F(TouchControlsTest, AFingerTheUiTookMovesNeitherStickNorViewNorButtons) {
  const Vec2 fire = centreOf(rectOf(TouchControls::buttons()[0]));
  const Vec2 c = stickCentre();
  for (Vec2 p : {fire, c, Vec2{800, 200}}) {
    input_.beginTouch(4, at(p.x, p.y));
    // The frame is spelled out instead of calling frame() because the touch must be taken after
    // beginFrame() and before the controls update. It ends closed, so no settle() follows.
    input_.beginFrame();
    input_.takeTouch(4);  // as the UI does when the finger lands on one of its buttons
    controls_.update(input_);
    input_.endFrame();
    // Without the claim this move would show up: it stays inside a button at least 96 wide, pushes
    // the stick up, or turns the view by 40 * 0.25 = 10.
    input_.moveTouch(4, at(p.x + 40, p.y - 40));
    frame();
    EXPECT_FALSE(input_.actionHeld(TouchControls::buttons()[0].action));
    EXPECT_EQ(input_.axis(kAxisVertical), 0.0f);
    EXPECT_EQ(input_.axis(kAxisMouseX), 0.0f);
    settle();
    input_.endTouch(4, at(p.x, p.y));
    frame();
    settle();
  }
}

}  // namespace

namespace {

// Checks each control against the HUD at three canvas shapes, then that a changed layout survives
// a trip through JSON unchanged.
TEST(TouchLayout, TheShippedLayoutKeepsOffTheHudAndAnEditedOneReadsBack) {
  const TouchLayout shipped = TouchLayout::defaults();
  for (Vec2 size : {Vec2{1280, 720}, Vec2{1100, 825}, Vec2{1560, 720}})
    for (std::size_t i = 0; i < TouchLayout::kControls; ++i)
      EXPECT_TRUE(shipped.clearOfHud(i, size)) << "control " << i << " at " << size.x;
  TouchLayout edited = shipped;
  edited.buttons[0] = {500, 300, 120, 120};
  edited.stickFromBottomLeft = {260, 300};
  edited.stickRadius = 90;
  std::optional<TouchLayout> back = TouchLayout::fromJson(edited.toJson());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, edited);
  // Text that is not valid JSON, or whose root is not an object, gives no layout, while an empty
  // object below gives the shipped one.
  EXPECT_EQ(TouchLayout::fromJson("[1, 2]"), std::nullopt);
  EXPECT_EQ(TouchLayout::fromJson("{no"), std::nullopt);
  // Off the screen or too small: kept on it, at the least size.
  std::optional<TouchLayout> wild =
      TouchLayout::fromJson(R"({"buttons": [{"fromRight": -50, "fromBottom": 9000, "width": 3}]})");
  ASSERT_TRUE(wild.has_value());
  // The right offset -50 rises to 0, the bottom offset 9000 drops to 720 - 140 = 580 so the top
  // edge stays on the layout, and width 3 grows to the least size. The height is absent from the
  // JSON and comes out as 140.
  EXPECT_EQ(wild->buttons[0], (TouchPlace{0, 720 - 140, TouchLayout::kSmallest, 140}));
  EXPECT_TRUE(TouchLayout::fromJson("{}").has_value());
  EXPECT_EQ(*TouchLayout::fromJson("{}"), shipped);
}

TEST(TouchLayout, TheControlsDrawWhereTheLayoutPutsThem) {
  TouchControls controls;
  controls.setScreenSize(1280, 720);
  TouchLayout layout = TouchLayout::defaults();
  layout.buttons[1] = {600, 200, 100, 100};
  layout.stickFromBottomLeft = {300, 300};
  controls.setLayout(&layout);
  // Offsets run from the bottom right corner to the button's near edges: x = 1280 - 600 - 100 =
  // 580 and y = 720 - 200 - 100 = 420. The stick's offset runs from the bottom left to its centre,
  // so y = 720 - 300 = 420.
  EXPECT_EQ(controls.screenRect(TouchControls::buttons()[1]), (PixelRect{580, 420, 100, 100}));
  EXPECT_EQ(controls.stickCentre(), (Vec2{300, 420}));
}

}  // namespace
