// A solid box of static level geometry: its sides block, its top can be walked on, its inside
// never.
#pragma once

#include <array>

#include "platform/engine/core/Math.h"

namespace outpost {

struct NavBox {
  Vec3 center;       // metres, world space
  Vec3 halfExtents;  // metres along the box's own axes [>= 0]
  Quat rotation;     // world rotation of the box axes; normalised before use

  // Corner i has the sign of bit 0 on x, bit 1 on y, bit 2 on z (set = +half extent).
  std::array<Vec3, 8> corners() const;
};

}  // namespace outpost
