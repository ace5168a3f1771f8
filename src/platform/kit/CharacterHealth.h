// A soldier's hit points and death. Each hit marks the soldier as attacked and may turn it on
// its attacker; the hit that takes it to 0 or below fires the on-death event once, silences it,
// takes it off the roster and its spawner, switches off its brain, weapon and agent, and lays
// the body down where it stays.
#pragma once

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/kit/DamageSource.h"
#include "platform/kit/KitEvent.h"

namespace outpost {

class SoldierContract;

class CharacterHealth : public Component {
 public:
  float hitPoints = 100;
  // A hit that does not kill, dealt by the player's melee weapon to a soldier that has the
  // player behind it, is multiplied by this.
  float behindMeleeMultiplier = 32;
  // A soldier retaliates once it is below this share of its starting hit points. [0..1]
  float retaliateBelow = 0.65f;
  float fallTime = 0.6f;            ///< Seconds the body takes to fall over. [>= 0]
  float removeBodyAfter = 0;        ///< Seconds until the body goes; 0 = it stays.
  std::string hurtSound, dieSound;  ///< Clip asset paths.
  KitEvent onDeath;

  float startingHitPoints() const { return startingHitPoints_; }
  bool isDead() const { return dead_; }

  void ApplyDamage(float damage, const DamageSource& source);
  // A hit from nobody in particular (scene wiring, the console).
  void Damage(float damage) { ApplyDamage(damage, {}); }
  Routine FallDown();

  void onStart() override;
  static void describe(TypeBuilder<CharacterHealth>& t);

 private:
  void retaliate(SoldierContract& self, const DamageSource& source);
  void die();
  void recordStart();

  float startingHitPoints_ = 100;
  bool dead_ = false;
  bool recorded_ = false;
};

}  // namespace outpost
