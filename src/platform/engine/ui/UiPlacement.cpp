/*
 * Finds an object's canvas rectangle by composing one scale and offset per ancestor, starting from
 * the canvas. Each step lays the child out in its parent's unscaled frame, and only referenceRect
 * turns the result into canvas pixels.
 */
#include "platform/engine/ui/UiPlacement.h"

#include <algorithm>
#include <vector>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectLayout.h"

namespace outpost {

UiPlacement UiPlacement::ofCanvas(const Canvas& canvas) {
  return {canvas.referenceRect(), {0, 0}, {1, 1}};
}

UiPlacement UiPlacement::child(const SceneObject& child) const {
  UiPlacement out;
  Vec2 pivot;
  if (const RectLayout* layout = child.getComponent<RectLayout>()) {
    out.local = layout->rectIn(local);
    pivot = layout->pivotIn(local);
  } else {
    out.local = local;
    pivot = local.center();
  }
  Vec3 s = child.node().localScale();
  // The child's frame is ours scaled about its pivot: p -> pivot + s * (p - pivot).
  out.origin = {origin.x + scale.x * pivot.x * (1 - s.x), origin.y + scale.y * pivot.y * (1 - s.y)};
  // With parent origin 0 and scale 1, pivot 100 and s 0.5 give origin 50 and scale 0.5, so the
  // pivot still lands on 100.
  out.scale = {scale.x * s.x, scale.y * s.y};
  return out;
}

std::optional<UiPlacement> UiPlacement::of(const SceneObject& object) {
  const Canvas* canvas = Canvas::of(object);
  if (!canvas) return std::nullopt;
  // Collected upwards but applied downwards, since a child needs its parent's placement. The
  // canvas's own object is left out, so its node scale is not applied.
  std::vector<const SceneObject*> chain;
  for (const SceneObject* o = &object; o && o != &canvas->object(); o = o->parent())
    chain.push_back(o);
  UiPlacement p = ofCanvas(*canvas);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = p.child(**it);
  return p;
}

LayoutRect UiPlacement::referenceRect() const {
  // A negative scale mirrors the rectangle; its corners swap but it stays a rectangle.
  float x0 = origin.x + scale.x * local.x, x1 = origin.x + scale.x * local.xMax();
  // For example, origin 200, scale -1 and a local span of 0 to 100 give edges 200 and 100, hence
  // start 100 and size 100.
  float y0 = origin.y + scale.y * local.y, y1 = origin.y + scale.y * local.yMax();
  return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

}  // namespace outpost
