// The Bullet geometry of one collider, sized by its object's scale.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>

#include "platform/engine/physics/ColliderShape.h"

namespace outpost {

class BulletShape {
 public:
  // Null when the shape or scale is unusable; `problem` then says why.
  static std::unique_ptr<BulletShape> build(const ColliderShape& shape, Vec3 scale,
                                            std::string& problem);
  // The same geometry at another scale; a mesh keeps its triangles and their tree.
  std::unique_ptr<BulletShape> resized(Vec3 scale, std::string& problem) const;

  btCollisionShape* get() const { return shape_.get(); }
  ShapeKind kind() const { return source_.kind; }
  bool convex() const { return source_.kind != ShapeKind::Mesh; }
  // Radius of the largest sphere around the centre that fits inside, metres; sizes the
  // continuous collision sweep of fast bodies.
  float innerRadius() const { return innerRadius_; }

 private:
  BulletShape() = default;
  bool size(Vec3 scale, std::string& problem);

  ColliderShape source_;  ///< Sizes before scale; mesh data lives in `triangles_` instead.
  float innerRadius_ = 0;
  // The triangle tree points into the mesh data; both are shared by resized copies.
  std::shared_ptr<btTriangleMesh> triangles_;
  std::shared_ptr<btBvhTriangleMeshShape> meshShape_;
  std::unique_ptr<btCollisionShape> shape_;
};

}  // namespace outpost
