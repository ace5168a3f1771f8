/*
 * Each frame turns speed and frame time into a distance to travel and spends it along the loop,
 * starting towards nextWaypoint. A waypoint within reach is landed on and the rest goes to the
 * next leg. One out of reach ends the frame with a partial step and a limited turn towards it.
 */
#include "modes/VehicleRoute.h"

#include <algorithm>

#include "platform/engine/core/Node.h"
#include "platform/engine/core/World.h"

namespace outpost {

OUTPOST_COMPONENT(VehicleRoute);

void VehicleRoute::describe(TypeBuilder<VehicleRoute>& t) {
  t.field("waypoints", &VehicleRoute::waypoints)
      .field("speed", &VehicleRoute::speed)
      .limits(FieldRange::atLeast(0))
      .field("turnSpeed", &VehicleRoute::turnSpeed)
      .limits(FieldRange::above(0))
      .field("nextWaypoint", &VehicleRoute::nextWaypoint);
}

void VehicleRoute::onFrame() {
  if (waypoints.empty()) return;
  const int count = int(waypoints.size());
  if (nextWaypoint < 0 || nextWaypoint >= count) nextWaypoint = 0;
  Node& self = node();
  // At speed 6 a frame of 0.5 s has 3 m to spend; a waypoint 1 m ahead leaves 2 m for the leg
  // after it.
  float travel = std::max(0.0f, speed) * world().time().dt;
  // A fast frame may pass several waypoints; each one reached hands the rest of the way on.
  for (int passed = 0; passed < count && travel > 0; ++passed) {
    const Vec3 target = waypoints.at(std::size_t(nextWaypoint))->position();
    const Vec3 toTarget = target - self.position();
    const float distance = toTarget.length();
    // Travel is above 0 here, so a waypoint at distance 0 fails this test and the division below
    // never divides by 0.
    if (distance > travel) {
      self.setPosition(self.position() + toTarget * (travel / distance));
      // Height is dropped so that a slope does not pitch the vehicle; on a straight climb or drop
      // the heading stays as it was.
      const Vec3 flat{toTarget.x, 0, toTarget.z};
      if (flat.lengthSquared() > 1e-6f) {
        self.setRotation(rotateTowards(self.rotation(), Quat::lookRotation(flat.normalized()),
                                       turnSpeed * world().time().dt));
      }
      return;
    }
    self.setPosition(target);
    travel -= distance;
    nextWaypoint = (nextWaypoint + 1) % count;
  }
}

}  // namespace outpost
