// A sprite, or a plain coloured rectangle, drawn in its object's rectangle and optionally only
// partly filled (health and progress bars, radial timers).
#pragma once

#include <string>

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

  // Sprite asset path below the asset root; empty draws a plain rectangle of `color`.
  std::string sprite;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillStart = 0;            // which edge the fill starts at, by method (see FillMethod); 0..3
  bool radialClockwise = true;  // radial only

  float fillAmount() const { return fillAmount_; }  // 0 nothing .. 1 all of it
  void setFillAmount(float amount);

  // The part of `full` to draw for a horizontal or vertical fill; `full` for a radial one,
  // which the renderer cuts as a wedge of fillAmount x 360 degrees.
  LayoutRect filledRect(const LayoutRect& full) const;

  static void describe(TypeBuilder<UiImage>& type);

 private:
  float fillAmount_ = 1;
};

}  // namespace outpost
