/*
 * Counts damage down to 0 and then takes one of two paths, chosen by the object's tag. An
 * objective shows its wreck and fires the game's hook straight away, while anything else starts
 * the Detonate routine, which waits, blasts and may remove the object.
 */
#include "platform/kit/ExplosiveObject.h"

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/kit/Explosion.h"
#include "platform/kit/KitHooks.h"

namespace outpost {

void ExplosiveObject::ApplyDamage(float amount) {
  if (detonated_) return;
  hitPoints -= amount;
  if (hitPoints > 0) return;
  World& w = world();
  if (object().tag() == kObjectiveTag) {
    // Every hit at 0 or below counts, not only the first: the game's flag is set again.
    if (object().childCount() > 0)
      object().childAt(0).setActive(true);
    else
      log::error("objective '" + object().path() + "' has no wreck child to show");
    KitHooks::of(w).fire(w, KitHooks::Hook::ObjectiveCompleted);
    // Returns with detonated_ still false, so the check at the top lets later hits through to
    // report again.
    return;
  }
  // Set before the delay, so hits that land while Detonate waits cannot start a second blast.
  detonated_ = true;
  if (object().activeInHierarchy()) startRoutine("Detonate");
}

Routine ExplosiveObject::Detonate() {
  if (detonateDelay > 0) co_await seconds(detonateDelay);
  World& w = world();
  // The position is read after the wait, so the blast follows an object that moved meanwhile.
  Explosion::detonate(w, node().position(), radius, damage,
                      DamageSource::explosion(node().position()), explosionSound, &object());
  if (removeOnDetonate) w.destroy(object());
}

void ExplosiveObject::describe(TypeBuilder<ExplosiveObject>& t) {
  t.field("hitPoints", &ExplosiveObject::hitPoints)
      .field("radius", &ExplosiveObject::radius)
      .limits(FieldRange::atLeast(0))
      .field("damage", &ExplosiveObject::damage)
      .field("detonateDelay", &ExplosiveObject::detonateDelay)
      .field("removeOnDetonate", &ExplosiveObject::removeOnDetonate)
      .field("explosionSound", &ExplosiveObject::explosionSound)
      .property<bool>("detonated", [](ExplosiveObject& e) { return e.detonated(); })
      .method("ApplyDamage", &ExplosiveObject::ApplyDamage)
      .method("Detonate", &ExplosiveObject::Detonate);
}

OUTPOST_COMPONENT(ExplosiveObject);

}  // namespace outpost
