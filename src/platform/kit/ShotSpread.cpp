/*
 * Tilts an aim direction by a random offset on a disc across it, then restores unit length.
 */
#include "platform/kit/ShotSpread.h"

#include <cmath>

#include "platform/engine/core/Random.h"

namespace outpost {

Vec3 ShotSpread::scatter(Vec3 aim, float degrees, Random& random) {
  if (degrees <= 0) return aim;
  // Near vertical, the cross product with up shrinks towards zero, so right takes over.
  const Vec3 side = std::fabs(aim.y) < 0.99f ? cross(Vec3::up(), aim).normalized()
                                             : cross(Vec3::right(), aim).normalized();
  const Vec3 up = cross(aim, side);
  // The root evens out the area: a draw of 0.25 gives half the radius, which encloses a quarter of
  // the disc.
  const float radius = std::tan(degrees * kDegToRad) * std::sqrt(random.value());
  const float turn = random.range(0.0f, 2 * kPi);
  return (aim + side * (std::cos(turn) * radius) + up * (std::sin(turn) * radius)).normalized();
}

}  // namespace outpost
