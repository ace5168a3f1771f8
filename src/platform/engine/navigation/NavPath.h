// A walkable route over the navmesh as the corner points an agent steers through.
#pragma once

#include <vector>

#include "platform/engine/core/Math.h"

namespace outpost {

enum class NavPathStatus {
  None,      // no route: an end is off the mesh
  Partial,   // the goal cannot be reached; the route ends at the closest reachable point
  Complete,  // the route ends at the goal (snapped onto the mesh)
};

struct NavPath {
  NavPathStatus status = NavPathStatus::None;
  std::vector<Vec3> corners;  // metres, world space; first is the start, last is the end

  // Metres along the corners.
  float length() const {
    float sum = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) sum += distance(corners[i - 1], corners[i]);
    return sum;
  }
};

}  // namespace outpost
