#include <cmath>
#include <vector>

#include "UiFixture.h"

namespace outpost {
namespace {

class SliderTest : public testing::UiFixture {
 protected:
  Slider& slider(float min, float max, bool whole = false) {
    SceneObject& o = world.createObject("Slider", &canvas("HUD").object());
    Slider* s = o.addComponent<Slider>();
    s->setMinValue(min);
    s->setMaxValue(max);
    s->setWholeNumbers(whole);
    s->onValueChanged.add([this](float v) { changes.push_back(v); });
    return *s;
  }
  std::vector<float> changes;
};

struct RangeCase {
  float min, max;
  bool whole;
  float written, expected;
};

TEST_F(SliderTest, ValueIsKeptInRangeAndRoundedForWholeNumbers) {
  const RangeCase cases[] = {
      {0, 100, false, 150, 100},
      {0, 100, false, -5, 0},
      {0, 100, false, 37.25f, 37.25f},
      {0, 100, true, 40.4f, 40},
      {0, 100, true, 40.5f, 40},  // halves go to the even neighbour
      {0, 100, true, 41.5f, 42},
      {0, 100, true, 99.7f, 100},
      {100, 0, false, 150, 100},  // ends given the other way round
      {100, 0, false, -1, 0},
      {0.5f, 2.5f, true, 0.5f, 1},  // rounding must not leave the range
      {0.5f, 2.5f, true, 2.5f, 2},
      {0.2f, 0.8f, true, 0.5f, 0.2f},  // no whole number in range: the low end
      {0, 100, false, INFINITY, 100},
  };
  for (const RangeCase& c : cases) {
    Slider& s = slider(c.min, c.max, c.whole);
    s.setValue(c.written);
    EXPECT_FLOAT_EQ(s.value(), c.expected) << "range " << c.min << ".." << c.max
                                           << (c.whole ? " whole" : "") << ", wrote " << c.written;
  }
}

TEST_F(SliderTest, ChangeEventCarriesTheNewValueAndFiresOnlyOnAChange) {
  Slider& s = slider(0, 100);
  s.setValue(40);
  s.setValue(40);
  s.setValue(150);
  s.setValue(120);  // still 100 once clamped: no change
  s.setValue(NAN);  // ignored
  EXPECT_EQ(changes, (std::vector<float>{40, 100}));

  s.setValueQuietly(10);
  EXPECT_FLOAT_EQ(s.value(), 10);
  EXPECT_EQ(changes.size(), 2u);

  // Narrowing the range moves the value, which is a change like any other.
  s.setMaxValue(5);
  s.setWholeNumbers(true);  // 5 is whole already
  EXPECT_EQ(changes, (std::vector<float>{40, 100, 5}));
}

TEST_F(SliderTest, FieldsFromASceneFileSettleInAnyOrderWithoutEvents) {
  SceneObject& o = world.createObject("Volume", &canvas("Menu").object());
  Slider* s = nullptr;
  {
    World::WakeBatch batch(world);
    s = o.addComponent<Slider>();
    s->onValueChanged.add([this](float v) { changes.push_back(v); });
    const TypeInfo& type = s->typeInfo();
    // Value first: with the default 0..1 range still in place it must not be cut to 1.
    type.field("value")->set(s, Value(40.0));
    type.field("maxValue")->set(s, Value(100.0));
    type.field("wholeNumbers")->set(s, Value(true));
  }
  EXPECT_FLOAT_EQ(s->value(), 40);
  EXPECT_TRUE(changes.empty());
  // Once woken it behaves as a live control.
  s->typeInfo().field("value")->set(s, Value(250.0));
  EXPECT_FLOAT_EQ(s->value(), 100);
  EXPECT_EQ(changes, (std::vector<float>{100}));
}

TEST_F(SliderTest, UserCannotMoveASliderAPlayerCouldNotUse) {
  Slider& s = slider(0, 100);
  s.setValue(30);
  changes.clear();

  s.interactable = false;
  UiOutcome off = s.setValueFromUser(70);
  EXPECT_FALSE(off);
  EXPECT_NE(off.reason.find("not interactable"), std::string::npos) << off.reason;

  s.interactable = true;
  CanvasGroup* group = s.object().parent()->addComponent<CanvasGroup>();
  group->interactable = false;
  EXPECT_FALSE(s.setValueFromUser(70));
  group->interactable = true;
  group->setAlpha(0);
  UiOutcome hidden = events().setSlider(s.object(), 70);
  EXPECT_NE(hidden.reason.find("alpha 0"), std::string::npos) << hidden.reason;
  EXPECT_FLOAT_EQ(s.value(), 30);
  EXPECT_TRUE(changes.empty());

  group->setAlpha(1);
  EXPECT_TRUE(events().setSlider(s.object(), 70));
  EXPECT_EQ(changes, (std::vector<float>{70}));
}

TEST_F(SliderTest, DraggingAlongTheSliderFollowsThePointerAndMovesTheFill) {
  Canvas& hud = canvas("HUD");
  RectLayout& area = box(hud.object(), "Volume", {}, {400, 40});  // x 440..840 at 1280 x 720
  area.object().addComponent<UiImage>();
  Slider* s = area.object().addComponent<Slider>();
  s->setMaxValue(100);
  s->fill = fullImage(area.object(), "Fill").object().getComponent<RectLayout>();
  s->onValueChanged.add([this](float v) { changes.push_back(v); });

  events().pointerDown({540, 360});
  EXPECT_FLOAT_EQ(s->value(), 25);
  EXPECT_EQ(s->visualState(), Control::VisualState::Pressed);
  events().pointerMove({740, 200});  // off the bar vertically still drags
  EXPECT_FLOAT_EQ(s->value(), 75);
  events().pointerMove({2000, 360});
  EXPECT_FLOAT_EQ(s->value(), 100);
  events().pointerUp({2000, 360});
  events().pointerMove({440, 360});  // released: no longer dragging
  EXPECT_EQ(changes, (std::vector<float>{25, 75, 100}));
  EXPECT_FLOAT_EQ(s->fill->anchorMax.x, 1);
  EXPECT_EQ(s->visualState(), Control::VisualState::Normal);

  // The console's tap is a press and release on the spot.
  UiOutcome tapped = events().tap({640, 360});
  EXPECT_TRUE(tapped) << tapped.reason;
  EXPECT_FLOAT_EQ(s->value(), 50);
  EXPECT_FLOAT_EQ(s->fill->anchorMax.x, 0.5f);
}

}  // namespace
}  // namespace outpost
