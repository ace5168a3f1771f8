/*
 * Checks the horizontal distance in the late frame and, once it reaches the threshold, takes that
 * offset off each root and resyncs physics.
 */
#include "platform/kit/OriginShift.h"

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/PhysicsSystem.h"

namespace outpost {

void OriginShift::onLateFrame() {
  if (threshold <= 0) return;
  const Vec3 p = node().position();
  const Vec3 offset{p.x, 0, p.z};
  if (offset.length() < threshold) return;
  World& w = world();
  // Children follow their root. Height is kept: with threshold 1000, a player at (1000, 5, 0) ends
  // at (0, 5, 0).
  for (const auto& root : w.activeScene().roots()) {
    Node& n = root->node();
    n.setPosition(n.position() - offset);
  }
  if (auto* physics = w.system<PhysicsSystem>()) physics->syncTransforms();
  lastShiftTime = w.time().now;
}

void OriginShift::describe(TypeBuilder<OriginShift>& t) {
  t.field("threshold", &OriginShift::threshold)
      .limits(FieldRange::atLeast(0))
      .field("lastShiftTime", &OriginShift::lastShiftTime);
}

OUTPOST_COMPONENT(OriginShift);

}  // namespace outpost
