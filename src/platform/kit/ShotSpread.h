// Scatters a shot inside a cone around its aim line.
#pragma once

#include "platform/engine/core/Math.h"

namespace outpost {

class Random;

class ShotSpread {
 public:
  // A unit direction at most `degrees` off `aim` (a unit vector), spread evenly over the cone's
  // cross-section.
  static Vec3 scatter(Vec3 aim, float degrees, Random& random);
};

}  // namespace outpost
