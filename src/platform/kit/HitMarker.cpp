/*
 * Compares the kill and hit times held by CombatFeedback with the game clock late in each frame
 * and shows the newest state as a fading mark. A kill is tested first, so it covers a hit still on
 * show. The alpha is set on every call, while size and colour change only when the kind of mark
 * does.
 */
#include "platform/kit/HitMarker.h"

#include <algorithm>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectLayout.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/kit/CombatFeedback.h"

namespace outpost {

void HitMarker::onWake() {
  show(Showing::Nothing, 0);
}

void HitMarker::onLateFrame() {
  World& w = world();
  const CombatFeedback& feedback = CombatFeedback::of(w);
  const double now = w.time().now;
  const double sinceKill = now - feedback.killTime, sinceHit = now - feedback.hitTime;
  // The strict upper bound also keeps a killTime of 0 from dividing by zero. With killTime 0.6, a
  // kill 0.15 s ago gives alpha 1 - 0.25 = 0.75.
  if (sinceKill >= 0 && sinceKill < killTime)
    show(Showing::Kill, 1.0f - float(sinceKill / killTime));
  else if (sinceHit >= 0 && sinceHit < hitTime)
    show(Showing::Hit, 1.0f - float(sinceHit / hitTime));
  else
    show(Showing::Nothing, 0);
}

void HitMarker::show(Showing what, float alpha) {
  if (auto* group = object().getComponent<CanvasGroup>()) group->setAlpha(alpha);
  if (what == showing_ && what == Showing::Nothing) return;
  RectLayout* layout = object().getComponent<RectLayout>();
  // Read once, before the first resize, so later kills scale the authored size and do not
  // compound: 100 grows to 150 and returns to 100 for a hit.
  if (layout && !sized_) {
    size_ = layout->sizeDelta;
    sized_ = true;
  }
  if (what == showing_) return;
  showing_ = what;
  if (layout) layout->sizeDelta = size_ * (what == Showing::Kill ? std::max(killGrow, 1.0f) : 1);
  const Color colour = what == Showing::Kill ? killColour : hitColour;
  for (const auto& child : object().children())
    if (auto* mark = child->getComponent<UiImage>()) mark->color = colour;
}

void HitMarker::describe(TypeBuilder<HitMarker>& t) {
  t.field("hitColour", &HitMarker::hitColour)
      .field("killColour", &HitMarker::killColour)
      .field("hitTime", &HitMarker::hitTime)
      .field("killTime", &HitMarker::killTime)
      .field("killGrow", &HitMarker::killGrow)
      .property<int>("showing", [](HitMarker& m) { return int(m.showing()); });
}

OUTPOST_COMPONENT(HitMarker);

}  // namespace outpost
