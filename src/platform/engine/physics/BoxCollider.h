// A box collider: walls, floors, crates, trigger volumes.
#pragma once

#include "platform/engine/physics/Collider.h"

namespace outpost {

class BoxCollider : public Collider {
 public:
  Vec3 size() const { return size_; }  ///< Full edge lengths, metres, before scale. [> 0]
  void setSize(Vec3 size);

  ColliderShape shape() const override { return ColliderShape::box(size_ * 0.5f); }
  static void describe(TypeBuilder<BoxCollider>& t);

 private:
  Vec3 size_{1, 1, 1};
};

}  // namespace outpost
