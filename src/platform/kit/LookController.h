// Turns the view pivot (the camera's parent) with the look input, and the player's body with
// its yaw. Weapons kick it with recoil, which wears off. In third person the camera turns the
// pivot itself and this only keeps the angles.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class SceneObject;

class LookController : public Component {
 public:
  float sensitivity = 2.0f;  ///< Degrees per unit of the look axes. [> 0]
  // Multiplies the sensitivity in force: the aim zoom slows the look while a scope narrows it.
  float sensitivityScale = 1.0f;  ///< [> 0]
  float minPitch = -85.0f;        ///< Degrees; negative looks up.
  float maxPitch = 85.0f;         ///< Degrees; positive looks down.
  float recoilRecovery = 8.0f;    ///< Share of the recoil worn off per second. [> 0]
  Ref<SceneObject> playerObj;     ///< The body it turns; found from the walker when empty.

  float yaw = 0;             ///< Degrees.
  float pitch = 0;           ///< Degrees, positive looks down.
  float yawRecoil = 0;       ///< Degrees added to the yaw, wearing off.
  float pitchRecoil = 0;     ///< Degrees added to the pitch (negative kicks up), wearing off.
  float yawDelta = 0;        ///< Yaw change of the last frame, degrees.
  double lastMovedTime = 0;  ///< Game time the look input last moved the view.
  bool thirdPerson = false;  ///< The camera orbits: the pivot is not turned here.
  bool idleOrbit = false;    ///< The camera looks around on its own: the body does not turn.
  // The rotations the view is built from: base × yaw × pitch.
  Quat storedYaw, storedPitch, baseRotation;

  // A weapon's kick, in degrees (negative pitch lifts the view).
  void addRecoil(float pitchKick, float yawKick);

  void onStart() override;
  void onFrame() override;
  static void describe(TypeBuilder<LookController>& t);
};

}  // namespace outpost
