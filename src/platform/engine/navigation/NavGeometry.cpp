/*
 * Builds up a triangle soup and checks all of it before it is used for baking. The append methods
 * take any values, so a bad coordinate shows up later, when problem() walks index count, vertices,
 * indices and boxes in turn and reports the first fault.
 */
#include "platform/engine/navigation/NavGeometry.h"

#include <fmt/format.h>

#include <cmath>

namespace outpost {

namespace {
bool inWorld(Vec3 v) {
  auto ok = [](float c) { return std::isfinite(c) && std::fabs(c) <= kNavWorldLimit; };
  return ok(v.x) && ok(v.y) && ok(v.z);
}
}  // namespace

void NavGeometry::addTriangle(Vec3 a, Vec3 b, Vec3 c) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

void NavGeometry::addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  // Read before the insert, so it is the index of `a`. With 8 vertices stored, the quad adds
  // 8,9,10 and 8,10,11.
  const auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c, d});
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::string NavGeometry::problem() const {
  if (indices.size() % 3 != 0)
    return fmt::format("{} indices is not whole triangles", indices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    if (!inWorld(vertices[i])) return fmt::format("vertex {} is not a finite in-world point", i);
  }
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] >= vertices.size()) {
      return fmt::format("index {} is {}, but there are {} vertices", i, indices[i],
                         vertices.size());
    }
  }
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const NavBox& b = boxes[i];
    const Vec3 h = b.halfExtents;
    const Quat r = b.rotation;
    // Unit length is not required, but a length of 1e-6 or less gives no usable direction.
    const bool rotationOk = std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z) &&
                            std::isfinite(r.w) && dot(r, r) > 1e-12f;
    if (!inWorld(b.center) || !inWorld(h) || h.x < 0 || h.y < 0 || h.z < 0 || !rotationOk) {
      return fmt::format("box {} has a bad centre, size or rotation", i);
    }
    // Centre and size can each pass and still add up too far: centre x 999,999 with half size 5,
    // unrotated, reaches 1,000,004.
    for (Vec3 c : b.corners()) {
      if (!inWorld(c)) return fmt::format("box {} reaches out of the world", i);
    }
  }
  return {};
}

}  // namespace outpost
