/*
 * Carries a soldier from its first hit to its fallen body. ApplyDamage lets retaliate pick a
 * target, scales and subtracts the damage, reports the player's hits for the HUD, and calls die
 * once the hit points reach 0 or below. die then shuts down the object's other components in a
 * fixed order and starts FallDown, which turns the node over several frames.
 */
#include "platform/kit/CharacterHealth.h"

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/navigation/NavAgent.h"
#include "platform/indicator/IndicatorTarget.h"
#include "platform/kit/AgentRoster.h"
#include "platform/kit/AgentSpawner.h"
#include "platform/kit/AgentWeapon.h"
#include "platform/kit/CombatFeedback.h"
#include "platform/kit/KitSounds.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/SoldierContract.h"

namespace outpost {

namespace {
// The player's share of its capsule height that soldiers aim at.
constexpr float kPlayerAimShare = 0.25f;
}  // namespace

void CharacterHealth::onStart() {
  recordStart();
}

// Runs from onStart or the first hit, whichever comes first; a hit arriving before onStart would
// otherwise leave the reduced hit points recorded as the start.
void CharacterHealth::recordStart() {
  if (recorded_) return;
  recorded_ = true;
  startingHitPoints_ = hitPoints;
}

void CharacterHealth::ApplyDamage(float damage, const DamageSource& source) {
  // Dead is dead: later hits change nothing.
  if (dead_ || hitPoints <= 0) return;
  recordStart();
  World& w = world();
  SoldierContract* self = object().getComponent<SoldierContract>();
  if (self) {
    self->attackedTime = w.time().now;
    // Decided on the hit points before this hit.
    if (!self->damaged && !self->huntPlayer && hitPoints < retaliateBelow * startingHitPoints_)
      retaliate(*self, source);
    // The multiplier is skipped when the raw damage already kills. With 100 hit points and the
    // default 32, a blow of 10 from behind becomes 320, while one of 100 stays 100.
    if (source.kind == DamageSource::Kind::Player && source.meleeWeapon && self->playerIsBehind &&
        hitPoints - damage > 0)
      damage *= behindMeleeMultiplier;
  }
  const float before = hitPoints;
  hitPoints -= damage;
  KitSounds::play(w, hurtSound, node().position());
  const bool killed = before > 0 && hitPoints <= 0;
  if (source.kind == DamageSource::Kind::Player && damage > 0)
    CombatFeedback::of(w).playerHit(w.time().now, killed);
  if (killed) die();
}

// Sets damaged only when a target was taken, and ApplyDamage calls here only while it is unset. A
// hit from the soldier's own faction, a neutral blast or an unknown source thus leaves a later hit
// free to provoke it.
void CharacterHealth::retaliate(SoldierContract& self, const DamageSource& source) {
  if (source.kind == DamageSource::Kind::Player) {
    if (self.ignoreFriendlyFire) return;
    PlayerWalker* walker = PlayerWalker::find(world());
    if (!walker) return;
    self.target = Ref<Node>(&walker->node());
    // A capsule 1.8 m high gives 0.45.
    self.targetEyeHeight = kPlayerAimShare * walker->capsuleHeight();
    self.playerAttacked = true;
    // Drops a soldier targeted earlier, so that this reference and the target node do not name
    // different opponents.
    self.TargetAIComponent.reset();
    self.damaged = true;
  } else if (source.kind == DamageSource::Kind::Soldier) {
    SoldierContract* attacker = source.soldier.get();
    if (!attacker || attacker == &self || attacker->factionNum == self.factionNum) return;
    self.target = Ref<Node>(&attacker->node());
    self.TargetAIComponent = source.soldier;
    self.targetEyeHeight = attacker->eyeHeight;
    self.damaged = true;
  }
}

void CharacterHealth::die() {
  dead_ = true;
  World& w = world();
  // The indicator goes before anyone hears of the death, so no arrow points at a body.
  for (IndicatorTarget* t : object().getComponents<IndicatorTarget>()) {
    t->setEnabled(false);
    w.destroy(*t);
  }
  onDeath.fire();
  // A listener may have destroyed this object, and the steps below still use it.
  if (!object().alive()) return;
  KitSounds::play(w, dieSound, node().position());
  if (SoldierContract* self = object().getComponent<SoldierContract>()) {
    self->stopVoice();
    if (AgentRoster* roster = AgentRoster::find(w)) roster->remove(*self);
    if (AgentSpawner* spawner = self->spawner.get()) spawner->RemoveAgent(*self);
    // A dead soldier neither thinks nor shoots; others see a disabled target as gone.
    self->stopAllRoutines();
    self->setEnabled(false);
  }
  if (auto* weapon = object().getComponent<AgentWeapon>()) weapon->setEnabled(false);
  if (auto* agent = object().getComponent<NavAgent>()) agent->setEnabled(false);
  if (object().activeInHierarchy()) startRoutine("FallDown");
  if (removeBodyAfter > 0) w.destroyAfter(object(), removeBodyAfter);
}

Routine CharacterHealth::FallDown() {
  Node& n = node();
  const Quat standing = n.rotation();
  // Over backwards, about the body's own right axis.
  const Quat lying = Quat::axisAngle(n.right(), -90) * standing;
  const double start = world().time().now;
  // The fall speeds up: at half of fallTime, t * t is 0.25 and the body has turned 22.5 degrees. A
  // fallTime of 0 skips the loop and with it the division.
  while (fallTime > 0 && world().time().now < start + fallTime) {
    const float t = float((world().time().now - start) / fallTime);
    n.setRotation(slerp(standing, lying, t * t));
    co_await nextFrame();
  }
  // The loop ends before t reaches 1, so the full 90 degrees are set here.
  n.setRotation(lying);
}

void CharacterHealth::describe(TypeBuilder<CharacterHealth>& t) {
  t.field("hitPoints", &CharacterHealth::hitPoints)
      .field("behindMeleeMultiplier", &CharacterHealth::behindMeleeMultiplier)
      .field("retaliateBelow", &CharacterHealth::retaliateBelow)
      .field("fallTime", &CharacterHealth::fallTime)
      .limits(FieldRange::atLeast(0))
      .field("removeBodyAfter", &CharacterHealth::removeBodyAfter)
      .field("hurtSound", &CharacterHealth::hurtSound)
      .field("dieSound", &CharacterHealth::dieSound)
      .field("onDeath", &CharacterHealth::onDeath)
      .property<float>("startingHitPoints",
                       [](CharacterHealth& h) { return h.startingHitPoints(); })
      .property<bool>("dead", [](CharacterHealth& h) { return h.isDead(); })
      .method("Damage", &CharacterHealth::Damage)
      .method("FallDown", &CharacterHealth::FallDown);
}

OUTPOST_COMPONENT(CharacterHealth);

}  // namespace outpost
