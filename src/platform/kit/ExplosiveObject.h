// A barrel, a fuel tank or a mission objective that takes damage. Tagged "Destroy" it is an
// objective that never blows up: every hit that leaves it at 0 or below shows its first child
// (the wreck) and reports the objective to the game. Otherwise it detonates once at 0.
#pragma once

#include <string>

#include "platform/engine/core/Component.h"

namespace outpost {

class ExplosiveObject : public Component {
 public:
  static constexpr const char* kObjectiveTag = "Destroy";

  float hitPoints = 100;
  float radius = 6;             ///< Metres of blast. [>= 0]
  float damage = 150;           ///< At the centre of the blast.
  float detonateDelay = 0.15f;  ///< Seconds from the last hit to the blast, so blasts chain.
  bool removeOnDetonate = true;
  std::string explosionSound;  ///< Clip asset path.

  bool detonated() const { return detonated_; }
  void ApplyDamage(float amount);
  Routine Detonate();

  static void describe(TypeBuilder<ExplosiveObject>& t);

 private:
  bool detonated_ = false;
};

}  // namespace outpost
