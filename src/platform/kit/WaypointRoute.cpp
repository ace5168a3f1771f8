/*
 * Holds a patrol route as node references, filled from the children at wake when none were set,
 * and looks entries up by index or by node.
 */
#include "platform/kit/WaypointRoute.h"

#include "platform/engine/core/SceneObject.h"

namespace outpost {

void WaypointRoute::onWake() {
  if (!waypoints.empty()) return;
  for (const auto& child : object().children()) waypoints.emplace_back(&child->node());
}

Node* WaypointRoute::at(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return waypoints[std::size_t(index)].get();
}

int WaypointRoute::indexOf(const Node* waypoint) const {
  // An entry whose node is gone reads as null, so a null argument would match it.
  if (!waypoint) return -1;
  for (int i = 0; i < count(); ++i)
    if (waypoints[std::size_t(i)].get() == waypoint) return i;
  return -1;
}

void WaypointRoute::describe(TypeBuilder<WaypointRoute>& t) {
  t.field("waypoints", &WaypointRoute::waypoints).property<int>("count", [](WaypointRoute& r) {
    return r.count();
  });
}

OUTPOST_COMPONENT(WaypointRoute);

}  // namespace outpost
