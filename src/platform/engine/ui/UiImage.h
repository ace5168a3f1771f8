// A sprite, or a plain coloured shape, drawn in its object's rectangle and optionally only
// partly filled (health and progress bars, radial timers). Plain shapes may be turned: arrows,
// tick marks, the dark ring of a scope.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/ui/LayoutRect.h"
#include "platform/engine/ui/UiGraphic.h"

namespace outpost {

class UiImage : public UiGraphic {
 public:
  enum class FillMethod {
    Horizontal,  // fills from the left (start 0) or the right (start 1)
    Vertical,    // fills from the bottom (start 0) or the top (start 1)
    Radial,      // a wedge from bottom (0), right (1), top (2) or left (3) around the centre
  };

  enum class Shape {
    Rectangle,      // the whole rect
    Triangle,       // pointing at the rect's top edge: an arrow head
    OutsideCircle,  // the rect less the largest circle centred in it: a scope's dark surround
  };

  // Sprite asset path below the asset root; empty draws a plain shape of `color`.
  std::string sprite;
  Shape shape = Shape::Rectangle;  // plain images only
  float rotation = 0;              // degrees clockwise on screen about the rect's centre
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillStart = 0;            // which edge the fill starts at, by method (see FillMethod); 0..3
  bool radialClockwise = true;  // radial only

  float fillAmount() const { return fillAmount_; }  // 0 nothing .. 1 all of it
  void setFillAmount(float amount);

  // The part of `full` to draw for a horizontal or vertical fill; `full` for a radial one,
  // which the renderer cuts as a wedge of fillAmount x 360 degrees.
  LayoutRect filledRect(const LayoutRect& full) const;

  // Whether it is drawn as triangles (a turned or non-rectangular plain shape) rather than as
  // a rect.
  bool drawnAsTriangles() const;
  // The triangles covering the shape in a screen rect (y down), three points each.
  std::vector<Vec2> triangles(const LayoutRect& screen) const;

  static void describe(TypeBuilder<UiImage>& type);

 private:
  float fillAmount_ = 1;
};

}  // namespace outpost
