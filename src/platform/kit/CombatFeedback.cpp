/*
 * Records the player's hits, kills and injuries in one service per world, which the first call to
 * of creates.
 */
#include "platform/kit/CombatFeedback.h"

#include <memory>

#include "platform/engine/core/World.h"

namespace outpost {

CombatFeedback& CombatFeedback::of(World& world) {
  if (CombatFeedback* existing = world.service<CombatFeedback>()) return *existing;
  world.setService(std::make_shared<CombatFeedback>());
  return *world.service<CombatFeedback>();
}

void CombatFeedback::playerHit(double now, bool killed) {
  hitTime = now;
  ++hits;
  // A killing hit counts as a hit too and sets both times.
  if (!killed) return;
  killTime = now;
  ++kills;
}

void CombatFeedback::playerHurt(double now, Vec3 from) {
  hurtTime = now;
  hurtFrom = from;
}

}  // namespace outpost
