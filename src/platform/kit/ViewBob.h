// How much the first-person view bobs and rolls: the scales and roll settings the camera reads,
// and the sway the view picks up from turning. The camera hands it the landing dip.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace outpost {

class ViewBob : public Component {
 public:
  Vec2 positionBobScale{1, 1};    ///< Scales the animated position offset (x sideways, y up).
  Vec3 angleBobScale{1, 1, 1};    ///< Scales the animated angle offset (x yaw, y pitch, z roll).
  float sprintStrafeRoll = 0.6f;  ///< Roll per unit of sideways input while sprinting.
  float walkStrafeRoll = 0.4f;    ///< Roll per unit of sideways input while walking.
  float lookRoll = 0.02f;         ///< Roll per unit of side sway.
  float slowMoLookRoll = 0.01f;   ///< The same in slow motion.
  float swimLookRoll = 0.03f;     ///< The same under water.
  float rollReturnSpeed = 6.0f;   ///< How fast the view levels again, per second.
  float rollReturnSpeedSwim = 2.0f;
  float swayFollow = 8.0f;  ///< How fast side sway and raise follow the turning, per second.

  float jumpDip = 0;   ///< Metres the view dips on landing; written by the camera each frame.
  float sideSway = 0;  ///< Smoothed yaw turning, degrees per frame; the camera may zero it.
  float raise = 0;     ///< Smoothed vertical motion of the view; the camera may zero it.

  void onFrame() override;
  static void describe(TypeBuilder<ViewBob>& t);
};

}  // namespace outpost
