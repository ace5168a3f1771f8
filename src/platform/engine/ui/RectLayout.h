// The rectangle of a UI object, placed against its parent's rectangle by anchors, a pivot and
// offsets in reference pixels.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/ui/LayoutRect.h"

namespace outpost {

class RectLayout : public Component {
 public:
  enum class Edge { Left, Right, Bottom, Top };

  // Anchors are fractions of the parent's rectangle (0 left/bottom .. 1 right/top). Equal
  // anchors pin a point; apart, the rectangle stretches with the parent between them.
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};    // the point of the own rectangle that the position places, 0..1
  Vec2 anchoredPosition{};   // reference pixels from the anchors' point to the pivot
  Vec2 sizeDelta{100, 100};  // reference pixels added to the span between the anchors

  // The rectangle, and its pivot point, inside a parent rectangle (both in reference pixels).
  LayoutRect rectIn(const LayoutRect& parent) const;
  Vec2 pivotIn(const LayoutRect& parent) const;
  // On the canvas (reference pixels, origin bottom-left, y up) and on the screen (pixels, origin
  // top-left, y down); empty when the object is on no canvas.
  LayoutRect referenceRect() const;
  LayoutRect screenRect() const;

  // Pins the rectangle `inset` reference pixels in from one parent edge with `size` across it;
  // the other axis is left alone.
  void pinToEdge(Edge edge, float inset, float size);
  // Fills the parent's rectangle exactly.
  void stretchToParent();

  static void describe(TypeBuilder<RectLayout>& type);
};

}  // namespace outpost
