// Moves positions between our Vec3 and the float[3] arrays Recast and Detour take.
#pragma once

#include <array>
#include <cmath>

#include "platform/engine/core/Math.h"

namespace outpost {

// A copy rather than &v.x: walking a pointer from one member into the next is not defined C++.
inline std::array<float, 3> toDetour(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline Vec3 fromDetour(const float* v) {
  return {v[0], v[1], v[2]};
}

// Detour clamps a search box into each tile's bounds before walking its tree, so a point far
// below or above a tile still "finds" it. A hit counts only inside the box that was asked for.
inline bool withinExtents(Vec3 found, Vec3 center, Vec3 halfExtents) {
  constexpr float kSlack = 0.01f;  // metres, for the rounding of Detour's quantised bounds
  return std::fabs(found.x - center.x) <= halfExtents.x + kSlack &&
         std::fabs(found.y - center.y) <= halfExtents.y + kSlack &&
         std::fabs(found.z - center.z) <= halfExtents.z + kSlack;
}

}  // namespace outpost
