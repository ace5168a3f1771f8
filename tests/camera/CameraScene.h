// The player rig with the game's camera on it, for camera tests: the controls are written by
// the test (the input component is switched off so nothing overwrites them).
#pragma once

#include "camera/CameraControl.h"
#include "camera/CameraKick.h"
#include "kit/KitScene.h"
#include "platform/kit/InputState.h"
#include "platform/kit/LookController.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/ViewBob.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponSway.h"
#include "platform/kit/WeaponUnit.h"

namespace outpost::testing {

class CameraFixture : public KitFixture {
 protected:
  static constexpr int kObstacleLayer = 9;

  // A player standing at the origin after its first frame; `thirdPerson` is the camera's
  // editor value.
  void build(bool thirdPerson = false) {
    rig = PlayerRig::build(world, {}, [thirdPerson](SceneObject& o) {
      auto* c = o.addComponent<CameraControl>();
      c->thirdPersonActive = thirdPerson;
      c->offset = {0.5f, 0.3f};
      c->clipMask = 1u << kObstacleLayer;
      o.addComponent<CameraKick>();
      return c;
    });
    cam = static_cast<CameraControl*>(rig.cameraContract);
    in = rig.input;
    in->setEnabled(false);
    bob = rig.player->getComponent<ViewBob>();
    frames(1);
  }

  // One frame with the toggle pressed, then `heldFrames` with it held, then one released.
  void tap(int heldFrames = 0) {
    in->toggleCameraDown = in->toggleCameraHold = true;
    frames(1);
    in->toggleCameraDown = false;
    frames(heldFrames);
    in->toggleCameraHold = false;
    frames(1);
  }

  // Third person, settled at the zoom distance.
  void enterThirdPerson() {
    tap();
    runFor(2);
  }

  BoxCollider& obstacle(Vec3 at, Vec3 size, const std::string& tag = "") {
    BoxCollider& b = box("Obstacle", at, size);
    b.object().setLayer(kObstacleLayer);
    b.object().setTag(tag);
    physics.syncTransforms();
    return b;
  }

  WeaponUnit& pistol() { return *rig.inventory->unitAt(PlayerRig::kPistol); }

  PlayerRig rig;
  CameraControl* cam = nullptr;
  InputState* in = nullptr;
  ViewBob* bob = nullptr;
};

}  // namespace outpost::testing
