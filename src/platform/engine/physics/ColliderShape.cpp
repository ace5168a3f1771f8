/*
 * Builds the box, sphere, capsule and mesh geometries and checks them on request. Each factory
 * starts from a default shape and fills only the fields of its own kind, leaving the rest at their
 * defaults. Nothing is validated until problem() runs, which looks only at the fields of the
 * current kind and returns the first fault it meets as text.
 */
#include "platform/engine/physics/ColliderShape.h"

#include <fmt/format.h>

namespace outpost {

namespace {
bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

ColliderShape ColliderShape::box(Vec3 halfExtents) {
  ColliderShape s;
  s.kind = ShapeKind::Box;
  s.halfExtents = halfExtents;
  return s;
}

ColliderShape ColliderShape::sphere(float radius) {
  ColliderShape s;
  s.kind = ShapeKind::Sphere;
  s.radius = radius;
  return s;
}

ColliderShape ColliderShape::capsule(float radius, float height) {
  ColliderShape s;
  s.kind = ShapeKind::Capsule;
  s.radius = radius;
  s.height = height;
  return s;
}

ColliderShape ColliderShape::mesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
  ColliderShape s;
  s.kind = ShapeKind::Mesh;
  s.vertices = std::move(vertices);
  s.indices = std::move(indices);
  return s;
}

std::string ColliderShape::problem() const {
  switch (kind) {
    case ShapeKind::Box:
      // The finite test is needed as well as the sign test: NaN <= 0 is false, so NaN would pass
      // the comparisons alone.
      if (!finite(halfExtents) || halfExtents.x <= 0 || halfExtents.y <= 0 || halfExtents.z <= 0)
        return fmt::format("box half extents ({}, {}, {}) must be positive", halfExtents.x,
                           halfExtents.y, halfExtents.z);
      return {};
    case ShapeKind::Sphere:
      if (!std::isfinite(radius) || radius <= 0)
        return fmt::format("sphere radius {} must be positive", radius);
      return {};
    case ShapeKind::Capsule:
      if (!std::isfinite(radius) || radius <= 0)
        return fmt::format("capsule radius {} must be positive", radius);
      // The two round ends take 2 * radius of the height. Radius 0.5 needs at least 1.0, and
      // exactly 1.0 passes with no straight part left.
      if (!std::isfinite(height) || height < 2 * radius)
        return fmt::format("capsule height {} is below twice its radius {}", height, radius);
      return {};
    case ShapeKind::Mesh:
      if (vertices.empty() || indices.empty() || indices.size() % 3 != 0)
        return fmt::format("mesh needs vertices and whole triangles ({} vertices, {} indices)",
                           vertices.size(), indices.size());
      // Indices count from 0, so with 4 vertices index 3 passes and index 4 is refused.
      for (uint32_t i : indices)
        if (i >= vertices.size())
          return fmt::format("mesh index {} is past its {} vertices", i, vertices.size());
      for (const Vec3& v : vertices)
        if (!finite(v)) return "mesh has a vertex that is not a finite number";
      return {};
  }
  // Reached only when kind holds a value outside the enumerators, such as one made by a cast.
  return "unknown shape kind";
}

}  // namespace outpost
