// Fixed limits of a NavCrowd, chosen when it is made.
#pragma once

#include "platform/engine/core/Math.h"
#include "platform/engine/navigation/NavMesh.h"

namespace outpost {

struct NavCrowdSettings {
  int maxAgents = 1024;         // agents alive at once [1, 65536]
  float maxAgentRadius = 1.0f;  // metres; no agent may be wider; sizes the neighbour grid [> 0]
  // Half size, in metres, of the box searched for the mesh around spawn points, destinations and
  // warp targets [0, 1000 on each axis].
  Vec3 searchExtents = kNavSearchExtents;
};

}  // namespace outpost
