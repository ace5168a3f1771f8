// Static level geometry as the navmesh baker sees it: a triangle soup plus solid boxes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/navigation/NavBox.h"

namespace outpost {

// Coordinates beyond this many metres from the origin are refused: Detour turns positions into
// integer tile coordinates, and far-off values would overflow them.
inline constexpr float kNavWorldLimit = 1.0e6f;

struct NavGeometry {
  std::vector<Vec3> vertices;          // metres, world space [|x|, |y|, |z| <= kNavWorldLimit]
  std::vector<std::uint32_t> indices;  // three per triangle [< vertices.size()]
  std::vector<NavBox> boxes;

  // A triangle can be walked on only when (b - a) x (c - a) points up (y > 0): clockwise seen
  // from above, drawn with x to the right and z up the page.
  void addTriangle(Vec3 a, Vec3 b, Vec3 c);
  // Two triangles (a, b, c) and (a, c, d).
  void addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d);
  void addBox(const NavBox& box) { boxes.push_back(box); }

  bool empty() const { return indices.empty() && boxes.empty(); }
  // What makes this geometry unbakeable (first problem found), or empty when it is fine.
  std::string problem() const;
};

}  // namespace outpost
