/*
 * Finds the world's camera contract and registers its fields by name. The lookup can come back
 * empty, so callers such as BodyModel and DamageIndicator test the pointer before using it. It is
 * searched for on every call and nothing is cached here.
 */
#include "platform/kit/CameraContract.h"

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/kit/BodyModel.h"

namespace outpost {

CameraContract* CameraContract::find(World& world) {
  return world.findFirst<CameraContract>();
}

// Here bodyModelObj and bodyModel are filled in by BodyModel::onStart, so they stay empty until a
// body has started.
void CameraContract::describe(TypeBuilder<CameraContract>& t) {
  t.field("playerObj", &CameraContract::playerObj)
      .field("weaponObj", &CameraContract::weaponObj)
      .field("thirdPersonActive", &CameraContract::thirdPersonActive)
      .field("rotating", &CameraContract::rotating)
      .field("zoomDistance", &CameraContract::zoomDistance)
      .field("currentDistance", &CameraContract::currentDistance)
      .field("camSmoothSpeed", &CameraContract::camSmoothSpeed)
      .field("lerpSpeedAmt", &CameraContract::lerpSpeedAmt)
      .field("movingTime", &CameraContract::movingTime)
      .field("viewUnderwater", &CameraContract::viewUnderwater)
      .field("gun", &CameraContract::gun)
      .field("bodyModelObj", &CameraContract::bodyModelObj)
      .field("bodyModel", &CameraContract::bodyModel);
}

OUTPOST_COMPONENT(CameraContract);

}  // namespace outpost
