/*
 * Makes the held weapon lag behind the view's turning, follow part of its bob and jump back when
 * fired. Every frame eases the sway towards a limited target, fades the kick and places the node
 * relative to the pose stored on waking, so offsets never pile up in the node itself.
 */
#include "platform/kit/WeaponSway.h"

#include <algorithm>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/kit/AnimOffsets.h"
#include "platform/kit/KitLocator.h"
#include "platform/kit/LookController.h"

namespace outpost {

void WeaponSway::onWake() {
  rest_ = node().localPosition();
  restRotation_ = node().localRotation();
}

// Negative recoil adds nothing: it cannot pull an earlier kick back.
void WeaponSway::addKick(float recoil) {
  // Capped, so a long burst shakes the gun rather than pushing it out of the picture.
  kick = std::min(kick + std::max(0.0f, recoil), 6.0f);
}

void WeaponSway::onFrame() {
  const float dt = world().time().dt;
  if (dt <= 0) return;
  float turnX = 0, turnY = 0, bob = 0;
  if (auto* look = KitLocator::of(world()).look(world())) {
    turnX = look->yawDelta;
    turnY = look->pitchRecoil;
  }
  if (auto* offsets = KitLocator::of(world()).offsets(world()))
    bob = offsets->positionOffset.y * 0.5f;
  // Held to 1 so that a long frame lands on the target instead of overshooting it.
  const float t = std::clamp(follow * dt, 0.0f, 1.0f);
  // The minus sign moves the weapon against the turn. maxSway must not be negative, or the clamp's
  // bounds would cross.
  const float side = std::clamp(-turnX * swayAmount, -maxSway, maxSway);
  const float raise = std::clamp(turnY * swayAmount + bob, -maxSway, maxSway);
  localSide += (side - localSide) * t;
  localRaise += (raise - localRaise) * t;
  // With kickRecovery 5, a 0.1 s frame halves the kick; from 0.2 s on it is gone, and the floor at
  // 0 keeps it from turning negative.
  kick *= std::max(0.0f, 1.0f - kickRecovery * dt);
  node().setLocalPosition(rest_ + Vec3{localSide, localRaise, -kick * kickBack});
  node().setLocalRotation(restRotation_ * Quat::euler(-kick * kickLift, 0, 0));
}

void WeaponSway::describe(TypeBuilder<WeaponSway>& t) {
  t.field("swayAmount", &WeaponSway::swayAmount)
      .field("maxSway", &WeaponSway::maxSway)
      .limits(FieldRange::atLeast(0))
      .field("follow", &WeaponSway::follow)
      .field("localSide", &WeaponSway::localSide)
      .field("localRaise", &WeaponSway::localRaise)
      .field("kickBack", &WeaponSway::kickBack)
      .field("kickLift", &WeaponSway::kickLift)
      .field("kickRecovery", &WeaponSway::kickRecovery)
      .field("kick", &WeaponSway::kick);
}

OUTPOST_COMPONENT(WeaponSway);

}  // namespace outpost
