/*
 * Checks which graphic a screen point hits, and that the draw list agrees with it on order, alpha
 * and tint. Canvases are ranked by sorting order and then by scene order; inside a canvas, later
 * siblings and children lie on top. Most tests change a property and ask again at once, without
 * running a frame, so hits and draw lists must reflect the current state of the tree. Frames are
 * run only to clear destroyed canvases away between table rows.
 */
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/ui/UiDrawList.h"

namespace outpost {
namespace {

class HitTestTest : public testing::UiFixture {};

TEST_F(HitTestTest, TheCanvasWithTheHighestSortingOrderWinsWhateverTheCreationOrder) {
  // Created first and ranked highest, so creation order and sorting order would give different
  // answers.
  Canvas& overlay = canvas("Overlay", 999);
  UiImage& ad = fullImage(overlay.object(), "Ad");
  Canvas& hud = canvas("HUD", 0);
  UiImage& backdrop = fullImage(hud.object(), "Backdrop");

  EXPECT_EQ(hitAt({640, 360}), &ad.object());
  overlay.sortingOrder = -1;
  EXPECT_EQ(hitAt({640, 360}), &backdrop.object());
  // Equal orders: the one met later in the scene is drawn over the other.
  overlay.sortingOrder = 0;
  // The overlay was created before the HUD, so with equal orders it now lies underneath.
  EXPECT_EQ(hitAt({640, 360}), &backdrop.object());
}

TEST_F(HitTestTest, LaterSiblingsAndChildrenAreOnTop) {
  Canvas& hud = canvas("HUD");
  UiImage& first = fullImage(hud.object(), "First");
  UiImage& second = fullImage(hud.object(), "Second");
  EXPECT_EQ(hitAt({100, 100}), &second.object());

  // A child of the earlier sibling is still under the later sibling...
  UiImage& child = fullImage(first.object(), "Child");
  EXPECT_EQ(hitAt({100, 100}), &second.object());
  // ...but over its own parent.
  second.object().setActive(false);
  EXPECT_EQ(hitAt({100, 100}), &child.object());

  // Draw order is hit order reversed: back to front, parents before children.
  second.object().setActive(true);
  std::vector<std::string> order;
  for (const UiDrawItem& item : UiDrawList::build(world))
    order.push_back(item.graphic->object().name());
  // The walk goes depth first: First, then its child, and only then the next sibling.
  EXPECT_EQ(order, (std::vector<std::string>{"First", "Child", "Second"}));
}

struct PassThrough {
  const char* what;
  std::function<void(UiImage& top)> arrange;
};

TEST_F(HitTestTest, ThePointerPassesThroughWhatCannotCatchIt) {
  const PassThrough cases[] = {
      {"pointer catching off", [](UiImage& top) { top.catchesPointer = false; }},
      {"object inactive", [](UiImage& top) { top.object().setActive(false); }},
      {"graphic disabled", [](UiImage& top) { top.setEnabled(false); }},
      {"group alpha 0",
       [](UiImage& top) { top.object().addComponent<CanvasGroup>()->setAlpha(0); }},
      {"group lets the pointer through",
       [](UiImage& top) { top.object().addComponent<CanvasGroup>()->blocksPointer = false; }},
      {"group above lets the pointer through",
       [](UiImage& top) {
         // The parent of `top` is the panel, so this group acts from one level above the graphic.
         top.object().parent()->addComponent<CanvasGroup>()->blocksPointer = false;
       }},
      {"canvas takes no pointer",
       [](UiImage& top) {
         // Two levels up is the canvas "Above", which holds the panel.
         top.object().parent()->parent()->getComponent<Canvas>()->receivesPointer = false;
       }},
  };
  for (const PassThrough& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas& below = canvas("Below", 0);
    UiImage& floor = fullImage(below.object(), "Floor");
    Canvas& above = canvas("Above", 10);
    SceneObject& panel = world.createObject("Panel", &above.object());
    UiImage& top = fullImage(panel, "Top");
    // Shows that the top image caught the pointer beforehand; otherwise a hit on the floor would
    // say nothing about the arrangement.
    ASSERT_EQ(hitAt({640, 360}), &top.object());
    c.arrange(top);
    EXPECT_EQ(hitAt({640, 360}), &floor.object());
    below.object().destroy();
    above.object().destroy();
    // Both canvases must be gone before the next row creates others under the same names.
    frames(1);
  }
}

TEST_F(HitTestTest, ScreenPointsCountFromTheTopLeftAsInputAndScreenshotsDo) {
  // A grenade button pinned 20 px from the bottom-left corner of the layout.
  Canvas& hud = canvas("HUD");
  RectLayout& grenade = box(hud.object(), "Grenade", {20, 20}, {100, 100});
  // With anchors and pivot at the corner, the offset runs right and up from the bottom left. On a
  // screen 720 high the box covers x 20 to 120 and y 600 to 700, counted from the top, so (30,
  // 690) is inside it and (30, 30) is not.
  grenade.anchorMin = grenade.anchorMax = grenade.pivot = {0, 0};
  grenade.object().addComponent<UiImage>();
  EXPECT_EQ(hitAt({30, 690}), &grenade.object());
  EXPECT_EQ(hitAt({30, 30}), nullptr);

  // On a larger screen the same console point still lands on it; the screen point scales.
  screen(1920, 1080);
  // hitAt takes screen points. The width grows from 1280 to 1920, a factor of 1.5, so 30 becomes
  // 45 and 690 becomes 1035.
  EXPECT_EQ(hitAt({45, 1035}), &grenade.object());
  EXPECT_EQ(events().consoleToScreen({30, 690}), (Vec2{45, 1035}));
  // The image alone can be hit but not clicked. The tap takes the unscaled console point and has
  // to convert it itself.
  grenade.object().addComponent<Button>();
  EXPECT_TRUE(events().tap({30, 690}));
}

TEST_F(HitTestTest, ATransparentColourStillCatchesThePointer) {
  // Invisible click catchers are made this way; only a group's alpha hides from the pointer.
  Canvas& hud = canvas("HUD");
  UiImage& catcher = fullImage(hud.object(), "Catcher");
  catcher.color = {0, 0, 0, 0};
  EXPECT_EQ(hitAt({5, 5}), &catcher.object());
}

TEST_F(HitTestTest, GroupsMultiplyTheirAlphaDownTheTree) {
  Canvas& menu = canvas("Menu");
  SceneObject& missions = world.createObject("Missions", &menu.object());
  UiImage& tile = fullImage(missions, "Tile5");
  missions.addComponent<CanvasGroup>()->setAlpha(0.5f);
  tile.object().addComponent<CanvasGroup>()->setAlpha(0.5f);
  // Missions has no graphic of its own, so the tile is the only item and index 0 below is certain
  // to be it.
  ASSERT_EQ(UiDrawList::build(world).size(), 1u);
  // 0.5 from Missions times 0.5 from the tile gives 0.25; the draw list and effectOn must agree on
  // it.
  EXPECT_FLOAT_EQ(UiDrawList::build(world).at(0).alpha, 0.25f);
  EXPECT_FLOAT_EQ(CanvasGroup::effectOn(tile.object()).alpha, 0.25f);

  // A group that ignores its parents answers for itself alone, interaction included.
  missions.getComponent<CanvasGroup>()->interactable = false;
  tile.object().getComponent<CanvasGroup>()->ignoresOuterGroups = true;
  UiDrawItem item = UiDrawList::build(world).at(0);
  // Only the tile's own 0.5 is left, and the non-interactable Missions group no longer reaches it.
  EXPECT_FLOAT_EQ(item.alpha, 0.5f);
  EXPECT_TRUE(item.interactable);
  EXPECT_TRUE(CanvasGroup::effectOn(tile.object()).interactable);
}

TEST_F(HitTestTest, APressedButtonTintsItsTargetGraphicInTheDrawList) {
  Canvas& hud = canvas("HUD");
  Button& fire = button(hud.object(), "Fire");
  Text* label = world.createObject("Label", &fire.object()).addComponent<Text>();
  // Builds a new draw list on each call, so a state change shows without a frame.
  auto tintOf = [&](const UiGraphic* g) {
    for (const UiDrawItem& item : UiDrawList::build(world))
      if (item.graphic.get() == g) return item.tint;
    // Negative channels mark a graphic that is not in the list.
    return Color{-1, -1, -1, -1};
  };
  EXPECT_EQ(tintOf(fire.tintTarget.get()), fire.normalTint);
  events().pointerDown({640, 360});
  EXPECT_EQ(tintOf(fire.tintTarget.get()), fire.pressedTint);
  EXPECT_EQ(tintOf(label), (Color{1, 1, 1, 1}));  // not the target: untouched
  // Ends the press first, so the disabled tint is checked on a button that is no longer held down.
  events().pointerUp({640, 360});
  fire.interactable = false;
  EXPECT_EQ(tintOf(fire.tintTarget.get()), fire.disabledTint);
}

TEST_F(HitTestTest, PersistentCanvasesTakePartLikeAnyOther) {
  Canvas& overlay = canvas("SdkTestCanvas", 999);
  UiImage& banner = fullImage(overlay.object(), "bannerImg");
  world.keepAcrossLoads(overlay.object());
  Canvas& hud = canvas("HUD", 0);
  fullImage(hud.object(), "Backdrop");
  // Keeping an object across loads moves it into the persistent scene, yet its canvas is still
  // ranked with those of other scenes: 999 beats 0.
  EXPECT_EQ(&overlay.object().scene(), &world.persistentScene());
  EXPECT_EQ(hitAt({640, 360}), &banner.object());
}

}  // namespace
}  // namespace outpost
