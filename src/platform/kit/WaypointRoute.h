// An ordered list of waypoint nodes soldiers patrol. Empty, it takes its children in order.
#pragma once

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Node.h"

namespace outpost {

class WaypointRoute : public Component {
 public:
  std::vector<Ref<Node>> waypoints;

  int count() const { return int(waypoints.size()); }
  // The waypoint at zero-based `index`, or null when out of range or gone.
  Node* at(int index) const;
  // Zero-based index of `waypoint`, or -1.
  int indexOf(const Node* waypoint) const;

  void onWake() override;
  static void describe(TypeBuilder<WaypointRoute>& t);
};

}  // namespace outpost
