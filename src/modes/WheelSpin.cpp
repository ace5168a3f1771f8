/*
 * Each frame measures how far the vehicle moved along its own forward direction, converts that to
 * an angle and poses the wheel by it, starting from the position and rotation that onStart
 * recorded.
 */
#include "modes/WheelSpin.h"

#include <cmath>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"

namespace outpost {

namespace {
// The vehicle is the wheel's parent; a wheel on its own rolls with itself.
const Node& vehicleOf(const SceneObject& wheel) {
  const SceneObject* parent = wheel.parent();
  return parent ? parent->node() : wheel.node();
}
}  // namespace

void WheelSpin::onStart() {
  last_ = vehicleOf(object()).position();
  rest_ = node().localRotation();
}

void WheelSpin::onFrame() {
  const Node& vehicle = vehicleOf(object());
  const Vec3 now = vehicle.position();
  const float rolled = dot(now - last_, vehicle.forward());
  // Stored before the early return, so distance covered while the radius is not positive does not
  // arrive later as one jump.
  last_ = now;
  if (rolled == 0 || !(radius > 0)) return;
  // Distance over radius is in radians: 0.45 m on a 0.45 m wheel adds about 57.3 degrees. fmod
  // keeps the sign, so reversing to -10 needs the step below to become 350.
  angle = std::fmod(angle + rolled / radius * kRadToDeg, 360.0f);
  if (angle < 0) angle += 360;
  // Posed from the rest rotation each time, so rounding errors do not build up in the wheel's
  // orientation.
  node().setLocalRotation(rest_ * Quat::euler(angle, 0, 0));
}

void WheelSpin::describe(TypeBuilder<WheelSpin>& t) {
  t.field("radius", &WheelSpin::radius).field("angle", &WheelSpin::angle);
}

OUTPOST_COMPONENT(WheelSpin);

}  // namespace outpost
