/*
 * Keeps the player's hit points and moves the player between alive and dead. Damage and healing
 * both end in setHitPoints(), which clamps the value and then starts the Die routine or calls
 * standUp() when the threshold of 1 is crossed. layDown() and standUp() are a pair that switch the
 * walker and the weapon inventory together.
 */
#include "platform/kit/PlayerVitals.h"

#include <algorithm>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/kit/CombatFeedback.h"
#include "platform/kit/KitHooks.h"
#include "platform/kit/KitSounds.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WeaponInventory.h"

namespace outpost {

void PlayerVitals::onStart() {
  // A scene loaded after a failure starts paused; the player starting is what resumes it.
  world().setTimeScale(1);
}

// The value is stored before the state is looked at. 0.5 already counts as fatal, and a dead
// player given 1 stands up. On an inactive object the value still drops, but no death routine is
// started.
void PlayerVitals::setHitPoints(float hp) {
  hitPoints_ = std::clamp(hp, 0.0f, maxHitPoints);
  if (dead_ && hitPoints_ >= 1) {
    standUp();
  } else if (!dead_ && hitPoints_ < 1 && object().activeInHierarchy()) {
    startRoutine("Die");
  }
}

void PlayerVitals::ApplyDamage(float damage) {
  // Below 1 the player is dying or dead: nothing more happens until a revive.
  if (hitPoints_ < 1 || damage <= 0) return;
  KitSounds::play(world(), hurtSound, node().position());
  setHitPoints(hitPoints_ - damage);
}

void PlayerVitals::ApplyDamage(float damage, const DamageSource& source) {
  // Tested before the damage is applied: a fatal hit leaves less than 1 hit point, and would go
  // unreported if this came second.
  if (hitPoints_ >= 1 && damage > 0)
    CombatFeedback::of(world()).playerHurt(world().time().now, source.origin);
  ApplyDamage(damage);
}

void PlayerVitals::HealPlayer(float amount) {
  // Healing does not revive; that takes setHitPoints(). For the living, 95 plus 20 stops at a
  // maximum of 100.
  if (dead_ || amount <= 0) return;
  setHitPoints(hitPoints_ + amount);
}

Routine PlayerVitals::Die() {
  if (dead_) co_return;
  // Set before the hooks run, so that they already see isDead() as true and a second Die() ends at
  // the check above.
  dead_ = true;
  // The game decides first (revive offer, failure panel), then the body goes down.
  KitHooks::of(world()).fire(world(), KitHooks::Hook::PlayerDeath);
  layDown();
  co_return;
}

void PlayerVitals::layDown() {
  if (auto* walker = object().getComponent<PlayerWalker>()) walker->setDown(true);
  if (SceneObject* weapons = weaponObj.get())
    if (auto* inv = weapons->getComponentInChildren<WeaponInventory>(true)) inv->setLowered(true);
}

// Undoes each thing layDown() does, so a change to one needs its counterpart in the other. Hit
// points are left to the caller.
void PlayerVitals::standUp() {
  dead_ = false;
  if (auto* walker = object().getComponent<PlayerWalker>()) walker->setDown(false);
  if (SceneObject* weapons = weaponObj.get())
    if (auto* inv = weapons->getComponentInChildren<WeaponInventory>(true)) inv->setLowered(false);
}

void PlayerVitals::describe(TypeBuilder<PlayerVitals>& t) {
  // Writes go through setHitPoints(), so setting the property can kill or revive the player.
  t.property<float>(
       "hitPoints", [](PlayerVitals& v) { return v.hitPoints(); },
       [](PlayerVitals& v, float hp) { v.setHitPoints(hp); })
      .field("maxHitPoints", &PlayerVitals::maxHitPoints)
      .limits(FieldRange::above(0))
      .field("zoomed", &PlayerVitals::zoomed)
      .field("detachedRoot", &PlayerVitals::detachedRoot)
      .field("weaponObj", &PlayerVitals::weaponObj)
      .field("hurtSound", &PlayerVitals::hurtSound)
      .property<bool>("dead", [](PlayerVitals& v) { return v.isDead(); })
      .method("ApplyDamage", static_cast<void (PlayerVitals::*)(float)>(&PlayerVitals::ApplyDamage))
      .method("HealPlayer", &PlayerVitals::HealPlayer)
      .method("Die", &PlayerVitals::Die);
}

OUTPOST_COMPONENT(PlayerVitals);

}  // namespace outpost
