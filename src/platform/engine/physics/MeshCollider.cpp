/*
 * Holds the triangles that shape() copies into a ColliderShape; setMesh() stores both arrays
 * before it calls refreshShape().
 */
#include "platform/engine/physics/MeshCollider.h"

namespace outpost {

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  refreshShape();
}

void MeshCollider::describe(TypeBuilder<MeshCollider>& t) {
  describeCollider(t);
  // Each property replaces one array and keeps the other, so filling an empty collider passes
  // through a half-set mesh that ColliderShape::problem() refuses.
  t.property<std::vector<Vec3>>(
       "vertices", [](MeshCollider& c) { return c.vertices(); },
       [](MeshCollider& c, std::vector<Vec3> v) { c.setMesh(std::move(v), c.indices()); })
      .property<std::vector<std::uint32_t>>(
          "indices", [](MeshCollider& c) { return c.indices(); },
          [](MeshCollider& c, std::vector<std::uint32_t> i) {
            c.setMesh(c.vertices(), std::move(i));
          });
}

OUTPOST_COMPONENT(MeshCollider);

}  // namespace outpost
