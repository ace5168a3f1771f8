// A blast: damages everything that takes damage within its radius once, less with distance,
// and makes its sound and its fire and smoke.
#pragma once

#include <string_view>

#include "platform/engine/core/Math.h"
#include "platform/kit/DamageSource.h"

namespace outpost {

class SceneObject;
class World;

class Explosion {
 public:
  // Damage falls off linearly from `damage` at the centre to a quarter of it at the edge.
  // `self` (the exploding object) takes no part. Returns how many took damage.
  static int detonate(World& world, Vec3 center, float radius, float damage,
                      const DamageSource& source, std::string_view sound = {},
                      const SceneObject* self = nullptr);
};

}  // namespace outpost
