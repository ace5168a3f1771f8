// Every graphic on every canvas, back to front, with where and how to draw it, and the keyboard
// focus ring among them. The renderer draws it in order; the event system hit-tests it from the
// front, so what a player sees on top is what the pointer reaches.
#pragma once

#include <vector>

#include "platform/engine/core/Ref.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/LayoutRect.h"
#include "platform/engine/ui/UiGraphic.h"

namespace outpost {

class World;

struct UiDrawItem {
  Ref<UiGraphic> graphic;
  Ref<Canvas> canvas;        // the root canvas it is drawn on
  LayoutRect referenceRect;  // reference pixels on the canvas, origin bottom-left, y up
  LayoutRect screenRect;     // screen pixels, origin top-left, y down, as drawn
  float alpha = 1;           // the groups' alpha, 0..1; multiply into colour and tint alpha
  Color tint{1, 1, 1, 1};    // a button's or slider's state tint when this is its tint target
  bool interactable = true;  // the groups allow interaction here
  bool hittable = true;      // the pointer can hit it (target on, canvas and groups let it)
  // No graphic: the outline around the control the keyboard steers, its rects those of the
  // control and what is drawn for it. It comes right after the control and its children, so
  // what covers them covers it too.
  bool focusRing = false;
};

class UiDrawList {
 public:
  // Canvases in rising sorting order (ties: persistent scene first, then scene order); within a
  // canvas, parents before children and earlier siblings before later ones. Inactive objects
  // and disabled graphics are left out; fully transparent ones are kept and not hittable.
  static std::vector<UiDrawItem> build(const World& world);
  // The frontmost item of `items` (as built) that the pointer hits at a screen point, or null.
  static const UiDrawItem* frontmostAt(const std::vector<UiDrawItem>& items, Vec2 screenPoint);
};

}  // namespace outpost
