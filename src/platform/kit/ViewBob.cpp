/*
 * Eases two values, sideSway and raise, toward the frame's yaw turning and vertical travel, each
 * clamped first, so they sink back to zero when the motion stops. The look controller is searched
 * for in the whole world, the walker only on this object, and a missing one counts as no motion.
 */
#include "platform/kit/ViewBob.h"

#include <algorithm>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/kit/LookController.h"
#include "platform/kit/PlayerWalker.h"

namespace outpost {

void ViewBob::onFrame() {
  const float dt = world().time().dt;
  if (dt <= 0) return;
  float turn = 0, rise = 0;
  if (auto* look = world().findFirst<LookController>()) turn = look->yawDelta;
  if (auto* walker = object().getComponent<PlayerWalker>()) rise = walker->velocity.y * dt;
  // At 0.02 s and the default 8 per second this is 0.16 of the gap; from 0.125 s on it stays at 1,
  // so a long frame cannot overshoot.
  const float t = std::clamp(swayFollow * dt, 0.0f, 1.0f);
  sideSway += (std::clamp(turn, -10.0f, 10.0f) - sideSway) * t;
  raise += (std::clamp(rise, -0.2f, 0.2f) - raise) * t;
}

void ViewBob::describe(TypeBuilder<ViewBob>& t) {
  t.field("positionBobScale", &ViewBob::positionBobScale)
      .field("angleBobScale", &ViewBob::angleBobScale)
      .field("sprintStrafeRoll", &ViewBob::sprintStrafeRoll)
      .field("walkStrafeRoll", &ViewBob::walkStrafeRoll)
      .field("lookRoll", &ViewBob::lookRoll)
      .field("slowMoLookRoll", &ViewBob::slowMoLookRoll)
      .field("swimLookRoll", &ViewBob::swimLookRoll)
      .field("rollReturnSpeed", &ViewBob::rollReturnSpeed)
      .field("rollReturnSpeedSwim", &ViewBob::rollReturnSpeedSwim)
      .field("swayFollow", &ViewBob::swayFollow)
      .field("jumpDip", &ViewBob::jumpDip)
      .field("sideSway", &ViewBob::sideSway)
      .field("raise", &ViewBob::raise);
}

OUTPOST_COMPONENT(ViewBob);

}  // namespace outpost
