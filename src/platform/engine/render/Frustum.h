// The volume a camera sees, as six planes, to skip draw items that cannot appear on screen.
#pragma once

#include <array>

#include "platform/engine/core/Math.h"

namespace outpost {

class Frustum {
 public:
  Frustum() = default;
  // From a combined projection * view matrix in GL clip conventions.
  explicit Frustum(const Mat4& viewProjection);

  // False only when the sphere lies wholly outside; spheres near corners may pass.
  bool intersectsSphere(Vec3 centre, float radius) const;

 private:
  struct Plane {
    Vec3 normal;  // points inwards
    float offset = 0;
  };
  std::array<Plane, 6> planes_{};
};

}  // namespace outpost
