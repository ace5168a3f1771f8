// What the player should feel of the fight, for the HUD: when the player last hurt a soldier and
// last killed one, and when and from where the player was last hurt. Times are game time.
#pragma once

#include "platform/engine/core/Math.h"

namespace outpost {

class World;

class CombatFeedback {
 public:
  static constexpr double kNever = -1e9;

  // The world's record, made on first use.
  static CombatFeedback& of(World& world);

  double hitTime = kNever;   ///< The player's attack last damaged a soldier.
  double killTime = kNever;  ///< The player's attack last killed a soldier.
  double hurtTime = kNever;  ///< The player last took damage.
  Vec3 hurtFrom;             ///< Where that damage came from, world space.
  int hits = 0, kills = 0;   ///< Counted since the world began.

  void playerHit(double now, bool killed);
  void playerHurt(double now, Vec3 from);
};

}  // namespace outpost
