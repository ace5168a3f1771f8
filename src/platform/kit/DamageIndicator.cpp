/*
 * Draws the player's last injury from the record in CombatFeedback. Each late frame one elapsed
 * time drives two fades, the red edges and the arrow. While the arrow is visible, its angle is
 * worked out afresh from the camera and then used for both its place on the ring and its rotation.
 */
#include "platform/kit/DamageIndicator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectLayout.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/kit/CameraContract.h"
#include "platform/kit/CombatFeedback.h"

namespace outpost {

void DamageIndicator::onLateFrame() {
  World& w = world();
  const CombatFeedback& feedback = CombatFeedback::of(w);
  const double since = w.time().now - feedback.hurtTime;
  // Falls in a straight line from 1 to 0: 0.6 s after a hit, a showTime of 1.2 gives 0.5, while a
  // flashTime of 0.5 is already at 0. Before any hit the elapsed time is huge, which also gives 0.
  auto fade = [since](float time) {
    return since >= 0 && time > 0 ? std::clamp(1.0f - float(since / time), 0.0f, 1.0f) : 0.0f;
  };
  if (CanvasGroup* red = edges.get()) red->setAlpha(fade(flashTime));
  RectLayout* pointer = arrow.get();
  if (!pointer) return;
  const float shown = fade(showTime);
  if (auto* group = pointer->object().getComponent<CanvasGroup>()) group->setAlpha(shown);
  if (shown <= 0) return;
  // Turned with the player: the arrow keeps pointing at the shooter as the view turns.
  if (const CameraContract* cam = CameraContract::find(w)) {
    const Node& eye = cam->node();
    // In the camera's space x is right and z is ahead. A source straight to the right gives 90
    // degrees; one directly above or below has no usable bearing, so the last angle stays.
    const Vec3 towards = eye.inverseTransformDirection(feedback.hurtFrom - eye.position());
    if (std::fabs(towards.x) + std::fabs(towards.z) > 1e-4f)
      angle_ = std::atan2(towards.x, towards.z) * kRadToDeg;
  }
  const float a = angle_ * kDegToRad;
  // At 0 degrees the arrow sits at the top of the ring, at 90 degrees at (radius, 0).
  pointer->anchoredPosition = {std::sin(a) * radius, std::cos(a) * radius};
  if (auto* image = pointer->object().getComponent<UiImage>()) image->rotation = angle_;
}

void DamageIndicator::describe(TypeBuilder<DamageIndicator>& t) {
  t.field("edges", &DamageIndicator::edges)
      .field("arrow", &DamageIndicator::arrow)
      .field("radius", &DamageIndicator::radius)
      .field("showTime", &DamageIndicator::showTime)
      .field("flashTime", &DamageIndicator::flashTime)
      .property<float>("arrowAngle", [](DamageIndicator& d) { return d.arrowAngle(); });
}

OUTPOST_COMPONENT(DamageIndicator);

}  // namespace outpost
