// The geometry of a collider in its own space, before the object's scale is applied.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/Math.h"

namespace outpost {

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Mesh };

struct ColliderShape {
  ShapeKind kind = ShapeKind::Box;
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};  ///< Box half size per axis, metres. [> 0]
  float radius = 0.5f;                 ///< Sphere and capsule radius, metres. [> 0]
  float height = 2.0f;  ///< Capsule length along local y, tip to tip, metres. [>= 2 * radius]
  std::vector<Vec3> vertices;     ///< Mesh corners in local space, metres.
  std::vector<uint32_t> indices;  ///< Mesh triangles, three vertex indices each.

  static ColliderShape box(Vec3 halfExtents);
  static ColliderShape sphere(float radius);
  static ColliderShape capsule(float radius, float height);
  static ColliderShape mesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);

  // What makes this shape unusable, or an empty string when it is fine.
  std::string problem() const;
};

}  // namespace outpost
