/*
 * Compares squared lengths and takes one root at the end; no vertices gives 0.
 */
#include "platform/engine/render/MeshData.h"

#include <algorithm>

namespace outpost {

float MeshData::boundingRadius() const {
  float r2 = 0;
  for (const Vertex& v : vertices) r2 = std::max(r2, v.position.lengthSquared());
  return std::sqrt(r2);
}

}  // namespace outpost
