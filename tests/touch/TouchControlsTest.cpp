#include "platform/touch/TouchControls.h"

#include <gtest/gtest.h>

#include "platform/engine/input/EngineInput.h"
#include "platform/engine/input/InputBindings.h"

using namespace outpost;

namespace {

// Runs one frame: what the fingers did is published, the controls read it, and what they wrote
// shows in the next frame, which is what `after` sees.
class TouchControlsTest : public ::testing::Test {
 protected:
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

  void SetUp() override { controls_.setScreenSize(2560, 1440); }
  EngineInput input_;
  TouchControls controls_;
};

TEST_F(TouchControlsTest, EveryButtonHoldsItsActionWhileTheFingerStaysOnIt) {
  std::int64_t id = 1;
  for (const TouchButton& button : TouchControls::buttons()) {
    SCOPED_TRACE(std::string(button.label));
    const Vec2 c = centreOf(button.rect);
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

TEST_F(TouchControlsTest, ButtonsAreBigEnoughForAThumbAndDoNotOverlap) {
  const auto& all = TouchControls::buttons();
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_GE(all[i].rect.width, 96) << all[i].label;
    EXPECT_GE(all[i].rect.height, 96) << all[i].label;
    EXPECT_LE(all[i].rect.right(), TouchControls::kReference.x) << all[i].label;
    EXPECT_LE(all[i].rect.bottom(), TouchControls::kReference.y) << all[i].label;
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      const PixelRect &a = all[i].rect, &b = all[j].rect;
      const bool apart =
          a.right() <= b.x || b.right() <= a.x || a.bottom() <= b.y || b.bottom() <= a.y;
      EXPECT_TRUE(apart) << all[i].label << " and " << all[j].label;
    }
  }
}

TEST_F(TouchControlsTest, SlidingOffAButtonLetsGoOfIt) {
  const Vec2 c = centreOf(TouchControls::buttons()[0].rect);
  input_.beginTouch(7, at(c.x, c.y));
  frame();
  settle();
  input_.moveTouch(7, at(c.x - 300, c.y));
  frame();
  EXPECT_TRUE(input_.actionUp(TouchControls::buttons()[0].action));
  settle();
}

TEST_F(TouchControlsTest, StickSetsMoveAxesClampedToItsRimAndCentresOnRelease) {
  const Vec2 c = TouchControls::kStickCentre;
  input_.beginTouch(3, at(c.x, c.y));
  frame();
  settle();
  // Halfway right and further than the rim upwards (screen y down is back).
  input_.moveTouch(3, at(c.x + TouchControls::kStickRadius * 0.5f, c.y - 1000));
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
  EXPECT_FLOAT_EQ(input_.axis(kAxisMouseX), 40 * controls_.lookSensitivity);
  EXPECT_FLOAT_EQ(input_.axis(kAxisMouseY), 20 * controls_.lookSensitivity);
  settle();
  frame();
  EXPECT_EQ(input_.axis(kAxisMouseX), 0.0f) << "a still finger does not keep turning";
  settle();

  // With the stick taken, another finger on the left looks instead of stealing it.
  input_.beginTouch(2, at(200, 520));
  input_.beginTouch(3, at(300, 300));
  frame();
  settle();
  input_.moveTouch(3, at(310, 300));
  frame();
  EXPECT_FLOAT_EQ(input_.axis(kAxisMouseX), 10 * controls_.lookSensitivity);
  EXPECT_EQ(input_.axis(kAxisHorizontal), 0.0f);
  settle();
}

TEST_F(TouchControlsTest, HiddenControlsWriteNothingAndDrawNothing) {
  controls_.visible = false;
  const Vec2 c = centreOf(TouchControls::buttons()[0].rect);
  input_.beginTouch(1, at(c.x, c.y));
  frame();
  EXPECT_FALSE(input_.actionHeld(TouchControls::buttons()[0].action));
  SceneFrame drawn;
  controls_.draw(drawn);
  EXPECT_TRUE(drawn.canvases.empty());
  controls_.visible = true;
  controls_.draw(drawn);
  ASSERT_EQ(drawn.canvases.size(), 1u);
  EXPECT_GT(drawn.canvases[0].items.size(), TouchControls::buttons().size());
  settle();
}

}  // namespace
