// Where a straight walk over the navmesh runs into the edge of the walkable area.
#pragma once

#include "platform/engine/core/Math.h"

namespace outpost {

struct NavHit {
  Vec3 position;   // metres, world space, on the mesh edge
  Vec3 normal;     // unit, horizontal, pointing back towards the walker
  float distance;  // metres from the start, measured across (x, z) [>= 0]
};

}  // namespace outpost
