/*
 * Finds the damage receiver for a hit object by searching it and its parents, and passes the hit
 * on to the first kind found.
 */
#include "platform/kit/DamageRouter.h"

#include "platform/engine/core/SceneObject.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/ExplosiveObject.h"
#include "platform/kit/PlayerVitals.h"

namespace outpost {

bool DamageRouter::apply(SceneObject& hit, float damage, const DamageSource& source) {
  if (auto* vitals = hit.getComponentInParent<PlayerVitals>()) {
    vitals->ApplyDamage(damage, source);
    return true;
  }
  // The order of the checks decides when several receivers lie above one collider; receiverOf in
  // the explosion code uses the same order. True means a receiver was found, even a dead soldier
  // that ignores the hit.
  if (auto* health = hit.getComponentInParent<CharacterHealth>()) {
    health->ApplyDamage(damage, source);
    return true;
  }
  if (auto* explosive = hit.getComponentInParent<ExplosiveObject>()) {
    explosive->ApplyDamage(damage);
    return true;
  }
  return false;
}

bool DamageRouter::takesDamage(const SceneObject& hit) {
  return hit.getComponentInParent<PlayerVitals>() || hit.getComponentInParent<CharacterHealth>() ||
         hit.getComponentInParent<ExplosiveObject>();
}

}  // namespace outpost
