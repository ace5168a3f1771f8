// Drives its object round a closed loop of waypoints at a steady speed, turning to face where
// it goes: the survival vehicle the player rides on.
#pragma once

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class Node;

class VehicleRoute : public Component {
 public:
  std::vector<Ref<Node>>
      waypoints;         ///< The loop, in driving order; after the last comes the first.
  float speed = 6;       ///< Metres per second of game time. [>= 0]
  float turnSpeed = 90;  ///< Degrees per second the heading follows the road. [> 0]
  int nextWaypoint = 0;  ///< Index of the waypoint it drives to.

  void onFrame() override;
  static void describe(TypeBuilder<VehicleRoute>& t);
};

}  // namespace outpost
