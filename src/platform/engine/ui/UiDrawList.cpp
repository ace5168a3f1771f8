#include "platform/engine/ui/UiDrawList.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/core/World.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Control.h"
#include "platform/engine/ui/UiPlacement.h"

namespace outpost {

namespace {

struct Walk {
  std::vector<UiDrawItem>& items;
  std::vector<const Control*>& selectables;
  Canvas& canvas;

  void visit(const SceneObject& o, const UiPlacement& place, const CanvasGroup::Effect& outer) {
    if (!o.activeSelf() || o.isDestroying()) return;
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
      item.hittable =
          g->catchesPointer && canvas.receivesPointer && groups.blocksPointer && groups.alpha > 0;
      items.push_back(std::move(item));
    }
    for (const Control* s : o.getComponents<Control>())
      if (s->isActiveAndEnabled()) selectables.push_back(s);
    for (const auto& child : o.children()) visit(*child, place.child(*child), groups);
  }
};

// Roots of the scene's canvases in the order the world holds them.
std::vector<Canvas*> rootCanvases(const World& world) {
  std::vector<Canvas*> roots;
  for (Canvas* c : world.findAll<Canvas>())
    if (c->isActiveAndEnabled() && c->isRoot()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return roots;
}

}  // namespace

std::vector<UiDrawItem> UiDrawList::build(const World& world) {
  std::vector<UiDrawItem> items;
  std::vector<const Control*> selectables;
  for (Canvas* canvas : rootCanvases(world)) {
    Walk walk{items, selectables, *canvas};
    const SceneObject& root = canvas->object();
    CanvasGroup::Effect above;
    if (root.parent()) above = CanvasGroup::effectOn(*root.parent());
    walk.visit(root, UiPlacement::ofCanvas(*canvas), above);
  }
  // A control's tint target may sit anywhere, so tints are matched once the walk is done.
  std::unordered_map<const UiGraphic*, std::size_t> byGraphic;
  for (std::size_t i = 0; i < items.size(); ++i) byGraphic.emplace(items[i].graphic.get(), i);
  for (const Control* s : selectables) {
    auto it = byGraphic.find(s->tintTarget.get());
    if (it != byGraphic.end() && it->first) items.at(it->second).tint = s->tint();
  }
  return items;
}

}  // namespace outpost
