/*
 * Turns anchors, pivot and offsets into rectangles. The parent's rectangle gives the span between
 * the anchors, pivotIn places the pivot within it, and rectIn builds the rectangle around that
 * pivot. For an object on a canvas, UiPlacement supplies the reference rectangle and the canvas
 * converts it to screen pixels.
 */
#include "platform/engine/ui/RectLayout.h"

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/UiPlacement.h"

namespace outpost {

OUTPOST_COMPONENT(RectLayout);

void RectLayout::describe(TypeBuilder<RectLayout>& type) {
  type.field("anchorMin", &RectLayout::anchorMin)
      .field("anchorMax", &RectLayout::anchorMax)
      .field("pivot", &RectLayout::pivot)
      .field("anchoredPosition", &RectLayout::anchoredPosition)
      .field("sizeDelta", &RectLayout::sizeDelta);
}

namespace {
struct AnchorSpan {
  Vec2 min, max;
};
AnchorSpan spanIn(const RectLayout& l, const LayoutRect& parent) {
  return {{parent.x + parent.width * l.anchorMin.x, parent.y + parent.height * l.anchorMin.y},
          {parent.x + parent.width * l.anchorMax.x, parent.y + parent.height * l.anchorMax.y}};
}
}  // namespace

Vec2 RectLayout::pivotIn(const LayoutRect& parent) const {
  AnchorSpan a = spanIn(*this, parent);
  // Anchors 0 and 1 in a parent 200 wide at x 0, with pivot 0.5 and position 10, put the pivot at
  // 110.
  return {a.min.x + (a.max.x - a.min.x) * pivot.x + anchoredPosition.x,
          a.min.y + (a.max.y - a.min.y) * pivot.y + anchoredPosition.y};
}

LayoutRect RectLayout::rectIn(const LayoutRect& parent) const {
  AnchorSpan a = spanIn(*this, parent);
  // A size delta that overshrinks the span leaves an empty rectangle, not a negative one.
  float w = std::max(0.0f, a.max.x - a.min.x + sizeDelta.x);
  float h = std::max(0.0f, a.max.y - a.min.y + sizeDelta.y);
  Vec2 p = pivotIn(parent);
  // Size changes spread about the pivot: at 110 with width 180 and pivot 0.5, the left edge is 20.
  return {p.x - w * pivot.x, p.y - h * pivot.y, w, h};
}

LayoutRect RectLayout::referenceRect() const {
  auto p = UiPlacement::of(object());
  return p ? p->referenceRect() : LayoutRect{};
}

LayoutRect RectLayout::screenRect() const {
  const Canvas* canvas = Canvas::of(object());
  return canvas ? canvas->toScreen(referenceRect()) : LayoutRect{};
}

void RectLayout::pinToEdge(Edge edge, float inset, float size) {
  bool vertical = edge == Edge::Bottom || edge == Edge::Top;
  bool farEdge = edge == Edge::Right || edge == Edge::Top;
  float anchor = farEdge ? 1.0f : 0.0f;
  float& aMin = vertical ? anchorMin.y : anchorMin.x;
  float& aMax = vertical ? anchorMax.y : anchorMax.x;
  float& delta = vertical ? sizeDelta.y : sizeDelta.x;
  float& position = vertical ? anchoredPosition.y : anchoredPosition.x;
  float pivotAlong = vertical ? pivot.y : pivot.x;
  // Equal anchors make the span zero, so the size delta alone is the size.
  aMin = aMax = anchor;
  delta = size;
  // The position places the pivot, not the edge, so the pivot's share of the size is included.
  // Inset 10, size 100 and pivot 0.5 give 60 from a near edge and -60 from a far one.
  position = farEdge ? -inset - size * (1 - pivotAlong) : inset + size * pivotAlong;
}

void RectLayout::stretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

}  // namespace outpost
