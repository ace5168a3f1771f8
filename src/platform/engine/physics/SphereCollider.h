// A sphere collider: grenades, heads, round props.
#pragma once

#include "platform/engine/physics/Collider.h"

namespace outpost {

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }  ///< Metres, before scale (largest axis). [> 0]
  void setRadius(float radius);

  ColliderShape shape() const override { return ColliderShape::sphere(radius_); }
  static void describe(TypeBuilder<SphereCollider>& t);

 private:
  float radius_ = 0.5f;
};

}  // namespace outpost
