/*
 * Finds a box's eight world-space corners from the bits of their index: corner 5 is +x, -y, +z
 * before rotating and adding the center.
 */
#include "platform/engine/navigation/NavBox.h"

namespace outpost {

std::array<Vec3, 8> NavBox::corners() const {
  const Quat r = rotation.normalized();
  std::array<Vec3, 8> out;
  for (int i = 0; i < 8; ++i) {
    const Vec3 local{(i & 1) ? halfExtents.x : -halfExtents.x,
                     (i & 2) ? halfExtents.y : -halfExtents.y,
                     (i & 4) ? halfExtents.z : -halfExtents.z};
    out[static_cast<std::size_t>(i)] = center + r * local;
  }
  return out;
}

}  // namespace outpost
