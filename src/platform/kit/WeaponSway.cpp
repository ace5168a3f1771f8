#include "platform/kit/WeaponSway.h"

#include <algorithm>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/kit/AnimOffsets.h"
#include "platform/kit/KitLocator.h"
#include "platform/kit/LookController.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponUnit.h"

namespace outpost {

namespace {
float smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
}  // namespace

float WeaponSway::reloadTip(float share) {
  return smooth(0, 0.2f, share) * (1 - smooth(0.8f, 1, share));
}

float WeaponSway::magazineOut(float share) {
  return smooth(0.2f, 0.4f, share) * (1 - smooth(0.6f, 0.8f, share));
}

void WeaponSway::putMagazineBack() {
  if (SceneObject* m = magazine_.get()) m->node().setLocalPosition(magazineRest_);
  magazine_ = {};
  reloadStart_ = -1;
}

float WeaponSway::followReload() {
  const WeaponInventory* inv = object().getComponent<WeaponInventory>();
  WeaponUnit* unit = inv ? inv->unitAt(inv->currentWeapon) : nullptr;
  if (!unit || !unit->reloading) {
    putMagazineBack();
    return -1;
  }
  const double now = world().time().now;
  if (reloadStart_ < 0) {
    putMagazineBack();
    reloadStart_ = now;
    if (SceneObject* m = unit->object().find(magazine)) {
      magazine_ = Ref<SceneObject>(m);
      magazineRest_ = m->node().localPosition();
    }
  }
  return std::clamp(float(now - reloadStart_) / std::max(unit->reloadTime, 0.01f), 0.0f, 1.0f);
}

void WeaponSway::onWake() {
  rest_ = node().localPosition();
  restRotation_ = node().localRotation();
}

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
  const float t = std::clamp(follow * dt, 0.0f, 1.0f);
  const float side = std::clamp(-turnX * swayAmount, -maxSway, maxSway);
  const float raise = std::clamp(turnY * swayAmount + bob, -maxSway, maxSway);
  localSide += (side - localSide) * t;
  localRaise += (raise - localRaise) * t;
  kick *= std::max(0.0f, 1.0f - kickRecovery * dt);

  // Down while a switch puts the weapon away (or it is lowered), up once the next is shown.
  if (const WeaponInventory* inv = object().getComponent<WeaponInventory>()) {
    const bool away =
        inv->isLowered() ||
        (inv->isSwitching() && world().time().now - inv->lastSwitchTime > inv->raiseTime);
    const float rate = dt / std::max(away ? inv->lowerTime : inv->raiseTime, 0.05f);
    lowered = std::clamp(lowered + (away ? rate : -rate), 0.0f, 1.0f);
  }
  const float share = followReload();
  reloadShare = std::max(0.0f, share);
  const float tip = share < 0 ? 0 : reloadTip(share);
  if (SceneObject* m = magazine_.get())
    m->node().setLocalPosition(magazineRest_ + Vec3{0, -magazineOut(reloadShare) * reloadDrop, 0});

  const float down = smooth(0, 1, lowered);
  node().setLocalPosition(
      rest_ + Vec3{localSide, localRaise - down * switchDrop - tip * 0.04f, -kick * kickBack});
  node().setLocalRotation(
      restRotation_ *
      Quat::euler(-kick * kickLift + down * switchTilt + tip * 10, 0, tip * reloadTilt));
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
      .field("kick", &WeaponSway::kick)
      .field("switchDrop", &WeaponSway::switchDrop)
      .field("switchTilt", &WeaponSway::switchTilt)
      .field("reloadTilt", &WeaponSway::reloadTilt)
      .field("reloadDrop", &WeaponSway::reloadDrop)
      .field("magazine", &WeaponSway::magazine)
      .field("lowered", &WeaponSway::lowered)
      .field("reloadShare", &WeaponSway::reloadShare);
}

OUTPOST_COMPONENT(WeaponSway);

}  // namespace outpost
