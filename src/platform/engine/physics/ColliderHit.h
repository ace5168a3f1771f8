// One collider component found by a ray, line or sphere cast of the physics system.
#pragma once

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class Collider;

struct ColliderHit {
  Ref<Collider> collider;  ///< Empty once the collider is destroyed.
  Vec3 point;              ///< Where the cast touched it, world space, metres.
  Vec3 normal;             ///< Surface normal there, unit length, facing the cast.
  float distance = 0;      ///< Travel along the cast to the hit, metres.
};

}  // namespace outpost
