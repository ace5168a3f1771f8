// The camera's animated kicks: a short upward jolt when a shot leaves the weapon in hand and a
// nod when the player lands. Runs the camera object's Animator on the "camera kick" graph and
// writes the kick of the playing state into CameraControl's CameraAnglesAnim.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace outpost {

class CameraKick : public Component {
 public:
  static constexpr const char* kGraph = "camera kick";

  Vec3 fireKick{-0.6f, 0, 0.15f};  ///< Degrees per 75 frames at the start of a shot's kick.
  Vec3 landKick{0.5f, 0, 0};       ///< Degrees per 75 frames at the deepest point of a landing.

  // The graph: "Idle" (looping), "Fire" and "Land" (one pass each, back to Idle at the end),
  // entered on the triggers "Fire" and "Land".
  static void registerGraph();

  void onWake() override;
  void onFrame() override;
  static void describe(TypeBuilder<CameraKick>& t);

 private:
  double seenFireTime_ = -10;
  double seenLandTime_ = -10;
  bool primed_ = false;
};

}  // namespace outpost
