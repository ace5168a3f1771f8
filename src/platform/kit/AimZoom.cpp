/*
 * Eases a zoom amount between 0 and 1 and derives from it the view scale, the look sensitivity and
 * the scope state. Each late frame with time passing, apply writes these to the camera, the look
 * controller and the weapon inventory, so they return to neutral as the amount falls to 0.
 */
#include "platform/kit/AimZoom.h"

#include <algorithm>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/render/SceneCamera.h"
#include "platform/kit/CameraContract.h"
#include "platform/kit/KitLocator.h"
#include "platform/kit/LookController.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponUnit.h"

namespace outpost {

void AimZoom::onLateFrame() {
  World& w = world();
  const float dt = w.time().dt;
  // While time stands still the zoom holds where it is.
  if (dt <= 0) return;
  const CameraContract* cam = CameraContract::find(w);
  SceneObject* weapons = cam ? cam->weaponObj.get() : nullptr;
  WeaponInventory* inv = weapons ? weapons->getComponent<WeaponInventory>() : nullptr;
  const PlayerVitals* vitals = inv ? inv->vitals() : nullptr;
  const WeaponUnit* gun = inv ? inv->current() : nullptr;
  // In third person aiming pulls the orbit in; the lens stays as it is.
  const bool aiming = vitals && vitals->zoomed && gun && !(cam && cam->thirdPersonActive);
  if (aiming) {
    // The limits let a gun narrow the view but neither widen it nor shrink it to nothing.
    factor_ = std::clamp(gun->zoomFactor, 0.05f, 1.0f);
    lookScale_ = std::max(gun->zoomLookScale, 0.01f);
    scopeGun_ = gun->scopeOverlay;
  }
  // A zero zoomTime goes the whole way in one frame instead of dividing by zero.
  const float step = zoomTime > 0 ? dt / zoomTime : 1.0f;
  amount_ = std::clamp(amount_ + (aiming ? step : -step), 0.0f, 1.0f);
  // Both scales blend from 1: a factor of 0.5 at amount 0.5 gives 0.75. The scope also needs
  // aiming, so it drops as soon as the aim is released, before the view has eased out.
  apply(1 + (factor_ - 1) * amount_, 1 + (lookScale_ - 1) * amount_,
        aiming && scopeGun_ && amount_ >= scopeAt);
}

void AimZoom::onDisabled() {
  amount_ = 0;
  apply(1, 1, false);
}

void AimZoom::apply(float fovScale, float lookScale, bool scoped) {
  World& w = world();
  if (!camera_) camera_ = Ref<SceneCamera>(object().getComponent<SceneCamera>());
  if (SceneCamera* camera = camera_.get()) camera->zoomScale = fovScale;
  if (LookController* look = KitLocator::of(w).look(w)) look->sensitivityScale = lookScale;
  scoped_ = scoped;
  // Looked up again here because onDisabled calls this without going through onLateFrame.
  const CameraContract* cam = CameraContract::find(w);
  SceneObject* weapons = cam ? cam->weaponObj.get() : nullptr;
  if (WeaponInventory* inv = weapons ? weapons->getComponent<WeaponInventory>() : nullptr)
    inv->scoped = scoped;
}

void AimZoom::describe(TypeBuilder<AimZoom>& t) {
  t.field("zoomTime", &AimZoom::zoomTime)
      .field("scopeAt", &AimZoom::scopeAt)
      .property<float>("amount", [](AimZoom& z) { return z.amount(); })
      .property<bool>("scoped", [](AimZoom& z) { return z.scoped(); });
}

OUTPOST_COMPONENT(AimZoom);

}  // namespace outpost
