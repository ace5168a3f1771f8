/*
 * Compares the slider's fraction with the one shown each late frame, and writes the result to the
 * fill of the image on the same object.
 */
#include "platform/engine/ui/SliderTrail.h"

#include <algorithm>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/UiImage.h"

namespace outpost {

OUTPOST_COMPONENT(SliderTrail);

void SliderTrail::describe(TypeBuilder<SliderTrail>& type) {
  type.field("slider", &SliderTrail::slider)
      .field("hold", &SliderTrail::hold)
      .field("speed", &SliderTrail::speed)
      .property<float>("shown", [](SliderTrail& t) { return t.shown(); });
}

void SliderTrail::onLateFrame() {
  const Slider* bar = slider.get();
  if (!bar) return;
  const float target = bar->valueFraction();
  const double now = world().time().now;
  if (shown_ < 0 || target >= shown_) {
    shown_ = target;
    // Renewed on every frame without a drop, so the hold runs from the last such frame; further
    // drops do not restart it.
    droppedAt_ = now;
  } else if (now >= droppedAt_ + hold) {
    // At speed 0.8 a frame of 0.05 seconds takes off 0.04, stopping at the target.
    shown_ = std::max(target, shown_ - std::max(speed, 0.01f) * world().time().dt);
  }
  if (UiImage* image = object().getComponent<UiImage>()) image->setFillAmount(shown_);
}

}  // namespace outpost
