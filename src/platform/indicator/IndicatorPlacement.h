// Where the HUD draws a target's marker: at the target itself when it is in view, otherwise an
// arrow on the screen edge pointing the way to turn (also for targets behind the camera).
#pragma once

#include "platform/engine/core/Math.h"

namespace outpost {

struct IndicatorPlacement {
  bool onScreen = false;
  Vec2 position;    ///< Screen pixels, origin top left, y down.
  float angle = 0;  ///< Degrees the arrow points: 0 up, 90 right, clockwise.

  // `fovY` in degrees (0, 180); `screen` in pixels; `margin` pixels kept from the edge.
  static IndicatorPlacement place(Vec3 target, Vec3 cameraPosition, Quat cameraRotation, float fovY,
                                  Vec2 screen, float margin);
};

}  // namespace outpost
