/*
 * Moves the target into the camera's space and projects it to an offset from the screen centre. An
 * offset outside the view, or one from a point behind, is scaled along its own direction until it
 * meets the screen rectangle shrunk by the margin.
 */
#include "platform/indicator/IndicatorPlacement.h"

#include <algorithm>
#include <cmath>

namespace outpost {

IndicatorPlacement IndicatorPlacement::place(Vec3 target, Vec3 cameraPosition, Quat cameraRotation,
                                             float fovY, Vec2 screen, float margin) {
  IndicatorPlacement out;
  const Vec2 centre = screen * 0.5f;
  const Vec3 local = cameraRotation.conjugate() * (target - cameraPosition);
  const float tanHalf = std::tan(std::clamp(fovY, 1.0f, 179.0f) * 0.5f * kDegToRad);
  const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
  // Offset from the centre in pixels, y up; for a point behind, only its direction counts.
  Vec2 offset;
  if (local.z > 1e-4f) {
    offset = {local.x / (local.z * tanHalf * aspect) * centre.x,
              local.y / (local.z * tanHalf) * centre.y};
    if (std::fabs(offset.x) <= centre.x && std::fabs(offset.y) <= centre.y) {
      out.onScreen = true;
      out.position = {centre.x + offset.x, centre.y - offset.y};
      out.angle = std::atan2(offset.x, offset.y) * kRadToDeg;
      return out;
    }
  } else {
    offset = {local.x, local.y};
    // Straight behind there is no sideways direction to show, so the arrow points down, at 180
    // degrees.
    if (offset.length() < 1e-4f) offset = {0, -1};
  }
  const Vec2 half{std::max(0.0f, centre.x - margin), std::max(0.0f, centre.y - margin)};
  const float sx = std::fabs(offset.x) > 1e-6f ? half.x / std::fabs(offset.x) : 1e30f;
  const float sy = std::fabs(offset.y) > 1e-6f ? half.y / std::fabs(offset.y) : 1e30f;
  // The smaller scale belongs to the edge met first. On 1920 x 1080 with margin 56, half is 904 x
  // 484; offset (1808, 484) gives 0.5 and 1, so the arrow sits at (904, 242) from the centre.
  const float s = std::min(sx, sy);
  out.position = {centre.x + offset.x * s, centre.y - offset.y * s};
  out.angle = std::atan2(offset.x, offset.y) * kRadToDeg;
  return out;
}

}  // namespace outpost
