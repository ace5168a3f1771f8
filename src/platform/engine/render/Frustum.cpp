#include "platform/engine/render/Frustum.h"

namespace outpost {

Frustum::Frustum(const Mat4& vp) {
  // Rows of the matrix; column-major storage puts row r at m[r], m[4 + r], m[8 + r], m[12 + r].
  auto row = [&](int r) {
    return std::array<float, 4>{vp.m[r], vp.m[4 + r], vp.m[8 + r], vp.m[12 + r]};
  };
  const auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  auto plane = [&](const std::array<float, 4>& row, float sign) {
    Vec3 n{r3[0] + sign * row[0], r3[1] + sign * row[1], r3[2] + sign * row[2]};
    float d = r3[3] + sign * row[3];
    float length = n.length();
    if (length < 1e-12f) return Plane{};
    return Plane{n / length, d / length};
  };
  planes_ = {plane(r0, 1), plane(r0, -1), plane(r1, 1), plane(r1, -1), plane(r2, 1), plane(r2, -1)};
}

bool Frustum::intersectsSphere(Vec3 centre, float radius) const {
  for (const Plane& p : planes_)
    if (dot(p.normal, centre) + p.offset < -radius) return false;
  return true;
}

}  // namespace outpost
