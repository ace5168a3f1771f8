// A static triangle mesh collider: terrain, ramps, irregular level pieces. It never moves with
// the simulation and cannot be a trigger. Triangles walked on are wound so that
// (b - a) x (c - a) points up.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/physics/Collider.h"

namespace outpost {

class MeshCollider : public Collider {
 public:
  const std::vector<Vec3>& vertices() const { return vertices_; }         ///< Object space, metres.
  const std::vector<std::uint32_t>& indices() const { return indices_; }  ///< Three a triangle.
  void setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);

  ColliderShape shape() const override { return ColliderShape::mesh(vertices_, indices_); }
  static void describe(TypeBuilder<MeshCollider>& t);

 private:
  std::vector<Vec3> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace outpost
