// Hands a hit on a collider to whatever can take damage there: the player's vitals, a
// soldier's health or an explosive object, found on the hit object or above it.
#pragma once

#include "platform/kit/DamageSource.h"

namespace outpost {

class SceneObject;

class DamageRouter {
 public:
  // True when something took the damage.
  static bool apply(SceneObject& hit, float damage, const DamageSource& source);
  // Whether the hit object belongs to something that takes damage.
  static bool takesDamage(const SceneObject& hit);
};

}  // namespace outpost
