// The player's hit points, damage, healing and death. Its death routine runs once when hit
// points fall below 1: it calls the game's player-death hooks first, then lays the player down.
// Setting hit points back to 1 or more (a revive) brings the player back.
#pragma once

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/kit/DamageSource.h"

namespace outpost {

class SceneObject;

class PlayerVitals : public Component {
 public:
  float maxHitPoints = 100;  ///< [> 0]
  bool zoomed = false;       ///< Aiming down the sights (written by the weapon inventory).
  // When on, the player object normally sits at the scene root; when off, under the walker's
  // main object. The camera uses it to tell a seated player from a walking one.
  bool detachedRoot = true;
  Ref<SceneObject> weaponObj;  ///< The object carrying the weapon inventory.
  std::string hurtSound;       ///< Clip asset path played on each hit.

  float hitPoints() const { return hitPoints_; }  ///< [0..maxHitPoints]
  void setHitPoints(float hp);
  bool isDead() const { return dead_; }

  void ApplyDamage(float damage);
  // A hit from someone or something: the HUD shows where it came from.
  void ApplyDamage(float damage, const DamageSource& source);
  void HealPlayer(float amount);
  Routine Die();

  void onStart() override;
  static void describe(TypeBuilder<PlayerVitals>& t);

 private:
  void layDown();
  void standUp();

  float hitPoints_ = 100;
  bool dead_ = false;
};

}  // namespace outpost
