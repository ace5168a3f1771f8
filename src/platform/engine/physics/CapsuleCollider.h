// An upright capsule collider (along the object's y axis): soldiers' bodies and limbs.
#pragma once

#include "platform/engine/physics/Collider.h"

namespace outpost {

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }  ///< Metres, before scale. [> 0]
  float height() const { return height_; }  ///< Tip to tip, metres, before scale. [>= 2 radius]
  void setRadius(float radius);
  void setHeight(float height);

  ColliderShape shape() const override { return ColliderShape::capsule(radius_, height_); }
  static void describe(TypeBuilder<CapsuleCollider>& t);

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
};

}  // namespace outpost
