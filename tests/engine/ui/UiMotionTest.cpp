// Small UI motions: a tween that fades a label away and hides it, a trail that lets a bar's
// loss slide down, shapes that turn, and a canvas that fits any screen shape.
#include <cmath>

#include "UiFixture.h"
#include "platform/engine/ui/SliderTrail.h"
#include "platform/engine/ui/UiTween.h"

namespace outpost {
namespace {

class UiMotionTest : public testing::UiFixture {};

// The second pass repeats every check on the same label, so it fails if the tween keeps its old
// clock, alpha or position when the label is shown again.
TEST_F(UiMotionTest, ATweenedLabelFadesAndRisesThenHidesAndPlaysAgainWhenShownAgain) {
  Canvas& c = canvas("Hud");
  RectLayout& label = box(c.object(), "Spent", {0, 10}, {100, 40});
  label.object().setActive(false);
  UiTween* tween = label.object().addComponent<UiTween>();
  tween->delay = 0.25f;
  tween->duration = 1.0f;
  tween->rise = 40;
  // The group is looked up at each call. The test adds none itself, so it relies on one being
  // there once the label is shown.
  auto alpha = [&] { return label.object().getComponent<CanvasGroup>()->alpha(); };

  for (int showing = 0; showing < 2; ++showing) {
    label.object().setActive(true);
    frames(1);
    EXPECT_NEAR(alpha(), 1, 1e-3f) << "shown in full at first";
    // 0.75 less the 0.25 delay is 0.5 of the one second fade, so alpha is about 0.5 and y about 10
    // + 40 / 2 = 30.
    runFor(0.75);  // half way through the fade
    EXPECT_NEAR(alpha(), 0.5f, 0.1f);
    EXPECT_NEAR(label.anchoredPosition.y, 30, 5) << "drifting up";
    // About 1.35 seconds in all, past the 1.25 that delay and fade take together.
    runFor(0.6);
    EXPECT_FALSE(label.object().activeSelf()) << "hidden once faded";
    EXPECT_NEAR(label.anchoredPosition.y, 10, 1e-3f) << "back in its place for the next time";
  }
}

TEST_F(UiMotionTest, AHealthTrailFollowsARiseAtOnceAndSlidesDownAfterADrop) {
  Canvas& c = canvas("Hud");
  RectLayout& bar = box(c.object(), "Health", {}, {300, 30});
  Slider* slider = bar.object().addComponent<Slider>();
  // The maximum must be raised first, or 100 would be cut to the default range's end of 1.
  slider->setMaxValue(100);
  slider->setValue(100);
  UiImage& trailImage = fullImage(bar.object(), "Trail");
  SliderTrail* trail = trailImage.object().addComponent<SliderTrail>();
  trail->slider = Ref<Slider>(slider);
  trail->hold = 0.3f;
  trail->speed = 0.5f;
  frames(1);
  EXPECT_NEAR(trailImage.fillAmount(), 1, 1e-3f);

  slider->setValue(60);
  frames(2);
  EXPECT_NEAR(trail->shown(), 1, 1e-3f) << "holds what was lost for a moment";
  // After the 0.3 hold some 0.2 seconds of sliding remain, and at 0.5 a second the trail drops by
  // about 0.1 to 0.9.
  runFor(0.5);
  EXPECT_LT(trail->shown(), 0.99f);
  EXPECT_GT(trail->shown(), 0.6f) << "slides, does not jump";
  // The whole drop of 0.4 needs 0.4 / 0.5 = 0.8 seconds after the hold, so by now the trail has
  // arrived and must stop at 0.6.
  runFor(1);
  EXPECT_NEAR(trail->shown(), 0.6f, 1e-3f);
  slider->setValue(90);
  frames(1);
  EXPECT_NEAR(trail->shown(), 0.9f, 1e-3f) << "healing shows at once";
}

// Adds up triangles given as three corners each, using half the cross product of two sides. The
// absolute value makes the winding order irrelevant, and overlapping triangles would count twice.
float area(const std::vector<Vec2>& t) {
  float sum = 0;
  // Adding to i, not subtracting from the unsigned size, keeps an empty list from wrapping round.
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vec2 a = t[i], b = t[i + 1], c = t[i + 2];
    sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return sum;
}

TEST_F(UiMotionTest, PlainShapesCoverWhatTheySayAndTurnClockwise) {
  UiImage& image = *world.createObject("Shape").addComponent<UiImage>();
  const LayoutRect screen{100, 100, 400, 200};
  EXPECT_FALSE(image.drawnAsTriangles()) << "an unturned rectangle is a plain rect";

  image.shape = UiImage::Shape::OutsideCircle;
  EXPECT_TRUE(image.drawnAsTriangles());
  // The circle's radius is half the shorter side: 80000 - 31416 = 48584. The tolerance of 800
  // leaves room for a circle made of straight edges.
  EXPECT_NEAR(area(image.triangles(screen)), 400 * 200 - kPi * 100 * 100, 400 * 200 * 0.01f)
      << "the rect less its circle";

  image.shape = UiImage::Shape::Triangle;
  image.rotation = 90;  // from pointing up to pointing right
  const auto arrow = image.triangles({0, 0, 20, 20});
  ASSERT_EQ(arrow.size(), 3u);
  // The first corner is the tip. It starts at 10, 0 and a clockwise quarter turn about the centre
  // 10, 10 takes it to 20, 10.
  EXPECT_NEAR(arrow[0].x, 20, 1e-3f);
  EXPECT_NEAR(arrow[0].y, 10, 1e-3f);

  image.shape = UiImage::Shape::Rectangle;
  image.rotation = 45;
  EXPECT_TRUE(image.drawnAsTriangles());
  // Turning must not change the area, which stays 10 x 2.
  EXPECT_NEAR(area(image.triangles({0, 0, 10, 2})), 20, 1e-3f);
  // The rotation is still 45 here, so the sprite alone decides the answer.
  image.sprite = "Sprites/coin.png";
  EXPECT_FALSE(image.drawnAsTriangles()) << "sprites are drawn as they are";
}

TEST_F(UiMotionTest, AFittedCanvasKeepsItsWholeLayoutOnScreenOfAnyShape) {
  Canvas& c = canvas("Menu");
  c.scaleMode = Canvas::ScaleMode::FitReference;
  struct Shape {
    int width, height;
  };
  for (Shape s : {Shape{1024, 768}, Shape{1280, 720}, Shape{1560, 720}, Shape{2340, 1080}}) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    screen(s.width, s.height);
    // The smaller ratio sets the scale. 1024 x 768 takes 0.8 and gives 1280 x 960, while 2340 x
    // 1080 takes 1.5 and gives 1560 x 720. The same canvas is asked each time, so it must follow
    // the screen as it changes.
    const LayoutRect r = c.referenceRect();
    EXPECT_GE(r.width, 1280 - 0.5f);
    EXPECT_GE(r.height, 720 - 0.5f);
    EXPECT_TRUE(std::fabs(r.width - 1280) < 0.5f || std::fabs(r.height - 720) < 0.5f)
        << "no larger than it needs to be";
  }
}

}  // namespace
}  // namespace outpost
