// Tells the player they are hurt and from where: the screen's edges flash red and an arrow on a
// ring round the crosshair points at the source of the last hit, both fading. Lives on a UI
// object; the edges and the arrow are UI objects of its own, the arrow a turned image.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class CanvasGroup;
class RectLayout;

class DamageIndicator : public Component {
 public:
  Ref<CanvasGroup> edges;  ///< The red edge flash.
  Ref<RectLayout> arrow;   ///< Carries a CanvasGroup and an image pointing up when unturned.
  float radius = 150;      ///< Reference pixels from the crosshair to the arrow.
  float showTime = 1.2f;   ///< Seconds the arrow takes to fade.
  float flashTime = 0.5f;  ///< Seconds the red edges take to fade.

  // Degrees clockwise from straight ahead to the last hit's source, as the player faces now.
  float arrowAngle() const { return angle_; }

  void onLateFrame() override;
  static void describe(TypeBuilder<DamageIndicator>& t);

 private:
  float angle_ = 0;
};

}  // namespace outpost
