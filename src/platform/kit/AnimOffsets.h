// The walking rhythm of the first-person view, and the shake of a blast nearby: position and
// angle offsets that the camera scales by the view bob settings and adds each frame. Lives on
// the view pivot.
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
  float shakeAngle = 1.2f;       ///< Degrees of kick per frame of a shake at full strength.
  float shakeTime = 0.6f;        ///< Seconds a full-strength shake takes to die away. [> 0]

  Vec2 positionOffset;  ///< Metres: x sideways, y up (the landing dip included).
  Vec3 angleOffset;     ///< Degrees: x yaw, y pitch, z roll.

  // Shakes the view; `strength` 0..1, a stronger shake overriding a weaker one.
  void shake(float strength);
  float shaking() const { return shake_; }

  void onFrame() override;
  static void describe(TypeBuilder<AnimOffsets>& t);

 private:
  float phase_ = 0;  // radians
  float shake_ = 0;  // strength left, 0..1
  float shakeClock_ = 0;
};

}  // namespace outpost
