// Lets the weapon in hand lag behind the view when the player turns, bob with the steps, kick
// back with each shot, drop out of sight and come back up on a switch, and tip over for a reload
// while its magazine comes out and goes back in. Lives on the weapon object; the camera switches
// it off in third person.
#pragma once

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class SceneObject;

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

  float switchDrop = 0.28f;      ///< Metres the weapon sinks while it is put away.
  float switchTilt = 35;         ///< Degrees its muzzle dips while it is put away.
  float reloadTilt = 28;         ///< Degrees the weapon rolls over for a reload.
  float reloadDrop = 0.22f;      ///< Metres the magazine leaves the gun in the middle of a reload.
  std::string magazine = "Mag";  ///< The child of each weapon a reload takes out.
  float lowered = 0;             ///< 0 up, 1 put away: how far a switch has lowered the weapon.
  float reloadShare = 0;         ///< 0..1 of the reload under way; 0 when none.

  // A shot of `recoil` degrees leaves the weapon.
  void addKick(float recoil);

  void onWake() override;
  void onFrame() override;
  // How far over the weapon is tipped, 0..1, and how far out its magazine is, 0..1, at `share`
  // of a reload: over at the start, the magazine out and back in the middle, upright at the end.
  static float reloadTip(float share);
  static float magazineOut(float share);
  static void describe(TypeBuilder<WeaponSway>& t);

 private:
  // Where the reload in hand has got to, 0..1, or -1 with none; keeps the magazine it moves.
  float followReload();
  void putMagazineBack();

  Vec3 rest_;  // local position at wake
  Quat restRotation_;
  double reloadStart_ = -1;    // game time the reload in hand began; -1 for none
  Ref<SceneObject> magazine_;  // the one a reload has moved, back at magazineRest_ after it
  Vec3 magazineRest_;
};

}  // namespace outpost
