// The part of the player's camera that the kit reads and writes: the mode, the orbit distances,
// the follow smoothing, and the links to the player, its weapon and its body model. The game's
// camera derives from it and owns the behaviour. Soldiers and kit parts find the player here.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class BodyModel;
class SceneObject;
class World;

class CameraContract : public Component {
 public:
  Ref<SceneObject> playerObj;  ///< The player object.
  Ref<SceneObject> weaponObj;  ///< The player's weapon object (taken from the vitals at start).
  bool thirdPersonActive = false;
  bool rotating = false;          ///< The camera toggle is held for look-around.
  float zoomDistance = 0;         ///< Wanted third-person orbit distance, metres.
  float currentDistance = 0;      ///< Line-of-sight correction of the orbit, metres (<= 0).
  float camSmoothSpeed = 0.075f;  ///< Follow smoothing time on the normal parent, seconds.
  float lerpSpeedAmt = 0;         ///< Follow smoothing time in use, seconds.
  double movingTime = -10;        ///< Game time of the last teleport of the player.
  bool viewUnderwater = false;
  Ref<SceneObject> gun;           ///< The weapon object last selected; written by the inventory.
  Ref<SceneObject> bodyModelObj;  ///< The body model's object, once it registered.
  Ref<BodyModel> bodyModel;

  // The camera of the world: the first active one.
  static CameraContract* find(World& world);

  static void describe(TypeBuilder<CameraContract>& t);
};

}  // namespace outpost
