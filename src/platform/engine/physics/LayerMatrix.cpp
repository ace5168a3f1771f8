/*
 * Keeps one 32-bit row per layer and writes both rows of a pair, so either argument order gets the
 * same answer.
 */
#include "platform/engine/physics/LayerMatrix.h"

namespace outpost {

bool LayerMatrix::set(int a, int b, bool collide) {
  if (!validLayer(a) || !validLayer(b)) return false;
  auto& rowA = rows_.at(static_cast<std::size_t>(a));
  auto& rowB = rows_.at(static_cast<std::size_t>(b));
  // Layers 2 and 5 use the value 32 in row 2 and the value 4 in row 5.
  const uint32_t bitA = 1u << a, bitB = 1u << b;
  if (collide) {
    rowA |= bitB;
    rowB |= bitA;
  } else {
    rowA &= ~bitB;
    rowB &= ~bitA;
  }
  return true;
}

bool LayerMatrix::collides(int a, int b) const {
  if (!validLayer(a) || !validLayer(b)) return false;
  return (rows_.at(static_cast<std::size_t>(a)) >> b) & 1u;
}

uint32_t LayerMatrix::mask(int layer) const {
  return validLayer(layer) ? rows_.at(static_cast<std::size_t>(layer)) : 0u;
}

}  // namespace outpost
