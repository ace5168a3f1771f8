// What a surface sounds like: the strike of a bullet on it and a footstep on it, each in a few
// takes so that repeats do not sound alike.
#pragma once

#include <string>

#include "platform/engine/core/Math.h"
#include "platform/kit/ImpactSurface.h"

namespace outpost {

class SurfaceSounds {
 public:
  static constexpr int kTakes = 3;

  // The strike of a bullet at `point`; the take follows from the place, so the same shot at the
  // same spot always sounds the same.
  static std::string impact(SurfaceKind surface, Vec3 point);
  // A footstep, take 0..kTakes-1 (wrapped). Bodies underfoot sound as the ground does.
  static std::string step(SurfaceKind ground, int take);
};

}  // namespace outpost
