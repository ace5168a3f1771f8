// The HUD layer that draws the off-screen indicators.
#include <gtest/gtest.h>

#include "kit/KitScene.h"
#include "platform/engine/render/SceneCamera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectLayout.h"
#include "platform/engine/ui/Text.h"
#include "platform/indicator/IndicatorLayer.h"
#include "platform/indicator/IndicatorTarget.h"

namespace outpost {
namespace {

// A camera at the origin looking down +z, and the layer over a 1280 x 720 screen.
class IndicatorLayerScene : public testing::KitFixture {
 protected:
  // The camera carries the main tag and keeps its default place, and the layer is stretched over
  // the whole canvas, so marks can be checked against screen edges.
  IndicatorLayerScene() {
    SceneObject& camera = world.createObject("MainCamera");
    camera.setTag(SceneCamera::kMainTag);
    camera.addComponent<SceneCamera>()->fieldOfView = 60;
    SceneObject& hud = world.createObject("HUD");
    hud.addComponent<Canvas>();
    SceneObject& o = world.createObject("Indicators", &hud);
    o.addComponent<RectLayout>()->stretchToParent();
    layer = o.addComponent<IndicatorLayer>();
  }
  IndicatorTarget& target(const char* name, Vec3 at, bool showOnScreen = false) {
    SceneObject& o = world.createObject(name);
    o.node().setPosition(at);
    auto* t = o.addComponent<IndicatorTarget>();
    // Without this a mark would aim at a point above the target, and the expected heights would be
    // off.
    t->heightOffset = 0;
    t->showOnScreen = showOnScreen;
    return *t;
  }
  // Where a mark sits, in screen pixels from the top left as IndicatorPlacement gives them.
  Vec2 onScreen(SceneObject& mark) {
    const Vec2 p = mark.getComponent<RectLayout>()->anchoredPosition;
    // The layout counts y upwards from the bottom, placement downwards from the top: a mark at p.y
    // = 680 is 720 - 680 = 40 pixels from the top.
    return {p.x, 720 - p.y};
  }
  std::string glyph(SceneObject& mark) { return mark.getComponent<Text>()->text; }

  IndicatorLayer* layer = nullptr;
};

TEST_F(IndicatorLayerScene, MarksTargetsOutOfViewOnTheEdgeTowardsThem) {
  target("Ahead", {0, 0, 10});
  target("Right", {50, 0, 10});
  // Stands exactly where "Ahead" does, so showOnScreen is the only reason that this one gets a
  // mark.
  IndicatorTarget& kit = target("KitAhead", {0, 0, 10}, true);
  kit.color = {0.3f, 0.85f, 0.35f, 1};
  frames(1);
  const auto marks = layer->shownMarks();
  ASSERT_EQ(marks.size(), 2u) << "a target in view without showOnScreen gets none";
  // The marks come in the order the targets were made, with "Ahead" skipped: "Right" first, then
  // the kit.
  EXPECT_EQ(glyph(*marks[0]), "→");
  EXPECT_NEAR(onScreen(*marks[0]).x, 1280 - layer->margin, 0.5f);
  EXPECT_NEAR(onScreen(*marks[0]).y, 360, 0.5f);
  EXPECT_EQ(glyph(*marks[1]), "▼");
  EXPECT_NEAR(onScreen(*marks[1]).x, 640, 0.5f);
  EXPECT_FLOAT_EQ(marks[1]->getComponent<Text>()->color.g, 0.85f);
}

TEST_F(IndicatorLayerScene, ASoldiersMarkGoesWhenItDies) {
  TestSoldier& s = soldier({5, 0, -10});
  s.object().addComponent<IndicatorTarget>();
  frames(1);
  ASSERT_EQ(layer->shownMarks().size(), 1u);
  EXPECT_EQ(glyph(*layer->shownMarks()[0]), "→") << "behind the camera, to the right";
  // Far above the soldier's hit points, so this one call kills; the mark must be gone a frame
  // later.
  s.object().getComponent<CharacterHealth>()->Damage(1000);
  frames(1);
  EXPECT_TRUE(layer->shownMarks().empty());
}

TEST(IndicatorArrows, PointTheWayToTurn) {
  // Each angle goes to the nearest of eight arrows, 45 degrees apart: 44 is closest to 45 and 359
  // wraps round to 0. Straight down is reached from both 180 and -180.
  const struct {
    float angle;
    const char* arrow;
  } cases[] = {{0, "↑"},    {44, "↗"},   {90, "→"},  {135, "↘"}, {180, "↓"},
               {-180, "↓"}, {-135, "↙"}, {-90, "←"}, {-44, "↖"}, {359, "↑"}};
  for (const auto& c : cases) EXPECT_EQ(IndicatorLayer::arrowFor(c.angle), c.arrow) << c.angle;
}

}  // namespace
}  // namespace outpost
