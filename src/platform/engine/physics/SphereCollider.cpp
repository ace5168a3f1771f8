/*
 * Sends radius changes through setRadius, which stores the value first so that shape() already
 * gives the new size when refreshShape runs.
 */
#include "platform/engine/physics/SphereCollider.h"

namespace outpost {

void SphereCollider::setRadius(float radius) {
  radius_ = radius;
  refreshShape();
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
  describeCollider(t);
  t.property<float>(
       "radius", [](SphereCollider& c) { return c.radius(); },
       [](SphereCollider& c, float r) { c.setRadius(r); })
      .limits(FieldRange::above(0));
}

OUTPOST_COMPONENT(SphereCollider);

}  // namespace outpost
