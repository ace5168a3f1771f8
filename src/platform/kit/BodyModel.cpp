/*
 * Ties the player's visible body to the camera and the walker. At start it registers itself with
 * the camera contract; each late frame it reads the camera's mode and smoothing time to show or
 * hide the model, then eases towards the walker.
 */
#include "platform/kit/BodyModel.h"

#include <cmath>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/kit/CameraContract.h"
#include "platform/kit/PlayerWalker.h"

namespace outpost {

void BodyModel::onStart() {
  if (CameraContract* cam = CameraContract::find(world())) {
    cam->bodyModelObj = Ref<SceneObject>(&object());
    cam->bodyModel = Ref<BodyModel>(this);
  }
}

void BodyModel::onLateFrame() {
  World& w = world();
  CameraContract* cam = CameraContract::find(w);
  PlayerWalker* walker = PlayerWalker::find(w);
  const bool third = cam && cam->thirdPersonActive;
  if (SceneObject* model = modelObj.get())
    model->setActive(third && w.time().now > switchTime + hideAfterSwitch);
  // On the walker's own object the body would be following itself.
  if (!walker || &walker->object() == &object()) return;
  // The body follows with the camera's smoothing, so the two never drift apart on screen.
  const float smooth = cam ? std::max(cam->lerpSpeedAmt, 1e-4f) : 1e-4f;
  const float dt = w.time().dt;
  const Vec3 target = walker->node().position();
  Vec3 p = node().position();
  if (dt > 0) {
    // The eased share depends on elapsed time, not frame count: dt 0.016 with smooth 0.075 gives k
    // = 1 - e^-0.213, about 0.19.
    const float k = 1.0f - std::exp(-dt / smooth);
    p = p + (target - p) * k;
  }
  node().setPosition(p);
  node().setRotation(walker->node().rotation());
}

void BodyModel::describe(TypeBuilder<BodyModel>& t) {
  t.field("modelObj", &BodyModel::modelObj)
      .field("hideAfterSwitch", &BodyModel::hideAfterSwitch)
      .field("switchTime", &BodyModel::switchTime);
}

OUTPOST_COMPONENT(BodyModel);

}  // namespace outpost
