// A bar behind a slider's fill that shows what was just lost: it follows the slider up at once,
// and down only after a short hold, sliding smoothly, so a hit on the health bar reads as a drop.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class Slider;

class SliderTrail : public Component {
 public:
  Ref<Slider> slider;  // the bar it trails
  float hold = 0.35f;  // seconds of game time it waits after a drop, >= 0
  float speed = 0.8f;  // share of the whole bar it slides a second, > 0

  float shown() const { return shown_; }  // 0..1 of the bar

  void onLateFrame() override;
  static void describe(TypeBuilder<SliderTrail>& type);

 private:
  float shown_ = -1;  // not yet placed
  double droppedAt_ = 0;
};

}  // namespace outpost
