// Lets the weapon in hand lag behind the view when the player turns and bob with the steps.
// Lives on the weapon object; the camera switches it off in third person.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace outpost {

class WeaponSway : public Component {
 public:
  float swayAmount = 0.004f;  ///< Metres sideways per degree of turning.
  float maxSway = 0.05f;      ///< Metres. [>= 0]
  float follow = 6.0f;        ///< How fast the weapon catches up, per second.

  float localSide = 0;   ///< Metres the weapon sits sideways of its rest place.
  float localRaise = 0;  ///< Metres the weapon sits above its rest place.

  void onWake() override;
  void onFrame() override;
  static void describe(TypeBuilder<WeaponSway>& t);

 private:
  Vec3 rest_;  // local position at wake
};

}  // namespace outpost
