/*
 * Late in each frame, asks the camera's aim zoom whether a scope is in use, then shows either the
 * scope or the crosshair and keeps the answer for shown().
 */
#include "platform/kit/ScopeOverlay.h"

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/kit/AimZoom.h"
#include "platform/kit/CameraContract.h"

namespace outpost {

void ScopeOverlay::onLateFrame() {
  const CameraContract* cam = CameraContract::find(world());
  // The zoom is looked for on the camera's own object; without a camera or a zoom, the crosshair
  // stays.
  const AimZoom* zoom = cam ? cam->object().getComponent<AimZoom>() : nullptr;
  // Not over the pause and end panels, which stop time.
  const bool wanted = zoom && zoom->scoped() && world().timeScale() > 0;
  // Either link may be empty; the other is still switched.
  if (SceneObject* s = scope.get()) s->setActive(wanted);
  if (SceneObject* c = crosshair.get()) c->setActive(!wanted);
  shown_ = wanted;
}

void ScopeOverlay::describe(TypeBuilder<ScopeOverlay>& t) {
  t.field("scope", &ScopeOverlay::scope)
      .field("crosshair", &ScopeOverlay::crosshair)
      .property<bool>("shown", [](ScopeOverlay& s) { return s.shown(); });
}

OUTPOST_COMPONENT(ScopeOverlay);

}  // namespace outpost
