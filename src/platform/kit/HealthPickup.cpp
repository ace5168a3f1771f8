#include "platform/kit/HealthPickup.h"

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/kit/KitHooks.h"
#include "platform/kit/KitSounds.h"
#include "platform/kit/PlayerVitals.h"

namespace outpost {

bool HealthPickup::PickUp(PlayerVitals& vitals) {
  World& w = world();
  if (!isActiveAndEnabled() || vitals.isDead()) return false;
  // A removable pickup is a mission's objective: refusing it to an unhurt player (one just
  // revived to full health, say) would leave the mission impossible to finish.
  if (vitals.hitPoints() >= vitals.maxHitPoints && !removeOnUse) {
    KitSounds::play(w, fullSound, node().position());
    return false;
  }
  vitals.HealPlayer(healAmount);
  KitSounds::play(w, pickupSound, node().position());
  if (removeOnUse) {
    // Gone at once, so a second use in the same frame finds nothing.
    object().setActive(false);
    w.destroy(object());
    KitHooks::of(w).fire(w, KitHooks::Hook::ObjectiveCompleted);
  }
  return true;
}

void HealthPickup::UseObject() {
  if (auto* vitals = world().findFirst<PlayerVitals>()) PickUp(*vitals);
}

void HealthPickup::describe(TypeBuilder<HealthPickup>& t) {
  t.field("healAmount", &HealthPickup::healAmount)
      .limits(FieldRange::above(0))
      .field("removeOnUse", &HealthPickup::removeOnUse)
      .field("pickupSound", &HealthPickup::pickupSound)
      .field("fullSound", &HealthPickup::fullSound)
      .method("UseObject", &HealthPickup::UseObject);
}

OUTPOST_COMPONENT(HealthPickup);

}  // namespace outpost
