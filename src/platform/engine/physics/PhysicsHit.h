// One collider found by a ray, line or shape cast.
#pragma once

#include <cstdint>

#include "platform/engine/core/Math.h"
#include "platform/engine/physics/ColliderHandle.h"

namespace outpost {

struct PhysicsHit {
  ColliderHandle collider;
  void* user = nullptr;  ///< The collider's owner pointer.
  uint64_t userId = 0;   ///< The collider's owner id.
  Vec3 point;            ///< Where the cast touched the collider, world space, metres.
  Vec3 normal;           ///< Surface normal there, unit length, facing the cast.
  float distance = 0;    ///< Travel along the cast direction to the hit, metres.
};

}  // namespace outpost
