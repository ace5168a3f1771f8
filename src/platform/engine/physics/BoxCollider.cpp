/*
 * Stores the box's edge lengths and exposes them as a property limited to values above zero; every
 * change refreshes the shape.
 */
#include "platform/engine/physics/BoxCollider.h"

namespace outpost {

void BoxCollider::setSize(Vec3 size) {
  size_ = size;
  refreshShape();
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
  describeCollider(t);
  t.property<Vec3>(
       "size", [](BoxCollider& c) { return c.size(); },
       [](BoxCollider& c, Vec3 s) { c.setSize(s); })
      .limits(FieldRange::above(0));
}

OUTPOST_COMPONENT(BoxCollider);

}  // namespace outpost
