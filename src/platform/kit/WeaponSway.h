// Lets the weapon in hand lag behind the view when the player turns, bob with the steps and
// kick back with each shot. Lives on the weapon object; the camera switches it off in third
// person.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace outpost {

class WeaponSway : public Component {
 public:
  float swayAmount = 0.004f;  ///< Metres sideways per degree of turning.
  float maxSway = 0.05f;      ///< Metres. [>= 0]
  float follow = 6.0f;        ///< How fast the weapon catches up, per second.
  float kickBack = 0.025f;    ///< Metres the weapon jumps back per degree of a shot's recoil.
  float kickLift = 3.0f;      ///< Degrees its muzzle rises per degree of recoil.
  float kickRecovery = 14;    ///< Share of the kick worn off per second. [> 0]

  float localSide = 0;   ///< Metres the weapon sits sideways of its rest place.
  float localRaise = 0;  ///< Metres the weapon sits above its rest place.
  float kick = 0;        ///< The shot kick still in the weapon, in degrees of recoil.

  // A shot of `recoil` degrees leaves the weapon.
  void addKick(float recoil);

  void onWake() override;
  void onFrame() override;
  static void describe(TypeBuilder<WeaponSway>& t);

 private:
  Vec3 rest_;  // local position at wake
  Quat restRotation_;
};

}  // namespace outpost
