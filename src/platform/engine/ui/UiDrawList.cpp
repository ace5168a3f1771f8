/*
 * Flattens the canvases into one list of draw items, back to front. build sorts the root canvases
 * and walks each object tree, adding an object's graphics before its children's and collecting
 * controls on the side; a last pass copies the controls' tints to their target graphics.
 * frontmostAt reads the finished list from its end, so hits follow the drawing order.
 */
#include "platform/engine/ui/UiDrawList.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/core/World.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Control.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/UiPlacement.h"

namespace outpost {

namespace {

LayoutRect spanning(const LayoutRect& a, const LayoutRect& b) {
  const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.xMax(), b.xMax()) - x, std::max(a.yMax(), b.yMax()) - y};
}

// Holds what stays the same during one canvas's walk, while placement and group effect pass down
// as arguments. Both vectors are shared by the walks of all canvases.
struct Walk {
  std::vector<UiDrawItem>& items;
  std::vector<const Control*>& selectables;
  Canvas& canvas;
  const SceneObject* focused;  // where the focus ring goes; may be null

  void visit(const SceneObject& o, const UiPlacement& place, const CanvasGroup::Effect& outer) {
    // Returning here drops the whole subtree, children included.
    if (!o.activeSelf() || o.isDestroying()) return;
    // Marks where this object's items begin, so the focus ring can enclose those of the object and
    // its descendants and no others.
    const std::size_t firstItem = items.size();
    CanvasGroup::Effect groups = CanvasGroup::applyOwn(o, outer);
    LayoutRect rect = place.referenceRect();
    for (UiGraphic* g : o.getComponents<UiGraphic>()) {
      if (!g->isActiveAndEnabled()) continue;
      UiDrawItem item;
      item.graphic = Ref<UiGraphic>(g);
      item.canvas = Ref<Canvas>(&canvas);
      item.referenceRect = rect;
      item.screenRect = canvas.toScreen(rect);
      item.alpha = groups.alpha;
      item.interactable = groups.interactable;
      // Interactability plays no part here, so a graphic in a group that forbids interaction can
      // still catch the pointer and shield what lies behind it.
      item.hittable =
          g->catchesPointer && canvas.receivesPointer && groups.blocksPointer && groups.alpha > 0;
      items.push_back(std::move(item));
    }
    for (const Control* s : o.getComponents<Control>())
      if (s->isActiveAndEnabled()) selectables.push_back(s);
    for (const auto& child : o.children()) visit(*child, place.child(*child), groups);
    if (&o == focused) {
      // Round everything drawn for the control, such as a slider's handle standing out of its
      // track, so that the outline crosses none of it.
      LayoutRect bounds = rect;
      for (std::size_t i = firstItem; i < items.size(); ++i) {
        const UiDrawItem& drawn = items.at(i);
        if (drawn.alpha > 0 && drawn.graphic && drawn.graphic->color.a > 0)
          bounds = spanning(bounds, drawn.referenceRect);
      }
      UiDrawItem ring;
      ring.canvas = Ref<Canvas>(&canvas);
      ring.referenceRect = bounds;
      ring.screenRect = canvas.toScreen(bounds);
      ring.alpha = groups.alpha;
      ring.hittable = false;
      ring.focusRing = true;
      items.push_back(std::move(ring));
    }
  }
};

// Roots of the scene's canvases in the order the world holds them.
std::vector<Canvas*> rootCanvases(const World& world) {
  std::vector<Canvas*> roots;
  for (Canvas* c : world.findAll<Canvas>())
    if (c->isActiveAndEnabled() && c->isRoot()) roots.push_back(c);
  // The sort must be stable, so that canvases with equal sorting order keep the world's order.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return roots;
}

}  // namespace

std::vector<UiDrawItem> UiDrawList::build(const World& world) {
  std::vector<UiDrawItem> items;
  std::vector<const Control*> selectables;
  const EventSystem* events = world.service<EventSystem>();
  // Null without an event system; no visited object then matches, and no ring is added.
  const SceneObject* focused = events ? events->focusShown() : nullptr;
  for (Canvas* canvas : rootCanvases(world)) {
    Walk walk{items, selectables, *canvas, focused};
    const SceneObject& root = canvas->object();
    CanvasGroup::Effect above;
    // A root canvas may sit below other objects. The walk applies groups only from the canvas
    // object down, so the effect of those above is fetched first.
    if (root.parent()) above = CanvasGroup::effectOn(*root.parent());
    walk.visit(root, UiPlacement::ofCanvas(*canvas), above);
  }
  // A control's tint target may sit anywhere, so tints are matched once the walk is done.
  std::unordered_map<const UiGraphic*, std::size_t> byGraphic;
  for (std::size_t i = 0; i < items.size(); ++i) byGraphic.emplace(items[i].graphic.get(), i);
  for (const Control* s : selectables) {
    auto it = byGraphic.find(s->tintTarget.get());
    // Focus rings enter the map under a null graphic. Testing the key keeps a control without a
    // tint target from tinting a ring. If two controls share a target, the later one wins.
    if (it != byGraphic.end() && it->first) items.at(it->second).tint = s->tint();
  }
  return items;
}

const UiDrawItem* UiDrawList::frontmostAt(const std::vector<UiDrawItem>& items, Vec2 screenPoint) {
  // Focus rings are passed over, as they are not hittable and have no graphic.
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->hittable && it->graphic && it->screenRect.contains(screenPoint)) return &*it;
  return nullptr;
}

}  // namespace outpost
