/*
 * Stores the capsule's radius and height, refreshes the shape after either changes, and exposes
 * both as range-limited properties.
 */
#include "platform/engine/physics/CapsuleCollider.h"

namespace outpost {

void CapsuleCollider::setRadius(float radius) {
  radius_ = radius;
  refreshShape();
}

// Measured tip to tip, so height 2 with radius 0.5 leaves a straight section of 1 between the
// caps.
void CapsuleCollider::setHeight(float height) {
  height_ = height;
  refreshShape();
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
  describeCollider(t);
  t.property<float>(
       "radius", [](CapsuleCollider& c) { return c.radius(); },
       [](CapsuleCollider& c, float r) { c.setRadius(r); })
      .limits(FieldRange::above(0))
      .property<float>(
          "height", [](CapsuleCollider& c) { return c.height(); },
          [](CapsuleCollider& c, float h) { c.setHeight(h); })
      .limits(FieldRange::atLeast(0));
}

OUTPOST_COMPONENT(CapsuleCollider);

}  // namespace outpost
