// Triangle geometry in memory (positions, normals, UVs, indices) before it goes to the GPU.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/core/Math.h"

namespace outpost {

struct Vertex {
  Vec3 position;  ///< Metres in the mesh's own space.
  Vec3 normal;    ///< Unit length, pointing out of the surface.
  Vec2 uv;        ///< v grows downwards, like image rows.
  // The colour this part of the mesh has of its own; alpha is how much the material shows on
  // it: 1 takes the material's colours and pattern (tinted by this colour), 0 keeps this colour
  // (a face or a black barrel on an olive gun).
  Color tint{1, 1, 1, 1};
};

struct MeshData {
  std::vector<Vertex> vertices;
  // Three a triangle, counter-clockwise seen from outside in a right-handed sense: the cross
  // product of (b - a) and (c - a) points along the outward normal.
  std::vector<std::uint32_t> indices;

  // Radius of the smallest origin-centred sphere holding every vertex.
  float boundingRadius() const;
};

}  // namespace outpost
