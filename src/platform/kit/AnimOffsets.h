// The walking rhythm of the first-person view: position and angle offsets that the camera
// scales by the view bob settings and adds each frame. Lives on the view pivot.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace outpost {

class AnimOffsets : public Component {
 public:
  float walkRate = 1.8f;         ///< Steps per second while walking. [> 0]
  float sprintRate = 2.6f;       ///< Steps per second while sprinting. [> 0]
  float positionAmount = 0.04f;  ///< Metres of bob at a walk.
  float angleAmount = 0.05f;     ///< Degrees of kick per frame at a walk.
  float settle = 6.0f;           ///< How fast the offsets die away when standing, per second.

  Vec2 positionOffset;  ///< Metres: x sideways, y up (the landing dip included).
  Vec3 angleOffset;     ///< Degrees: x yaw, y pitch, z roll.

  void onFrame() override;
  static void describe(TypeBuilder<AnimOffsets>& t);

 private:
  float phase_ = 0;  // radians
};

}  // namespace outpost
