// A request for a short-lived effect: a muzzle flash, a tracer, the puff or sparks where a bullet
// struck, or the flash, fire and smoke of a blast.
#pragma once

#include "platform/engine/core/Math.h"

namespace outpost {

enum class EffectKind {
  MuzzleFlash,  ///< A star-shaped flash for a few hundredths of a second.
  HitSpark,     ///< A burst of sparks thrown off the surface, falling: a bullet on metal.
  Tracer,       ///< A bright streak racing from `position` to `end`.
  Puff,         ///< A soft cloud that swells and fades: dust off sand and walls, red off a body.
  Fireball,     ///< A blast's glowing ball that swells and dies within half a second.
  Smoke,        ///< Dark clouds that rise, swell and thin out over a few seconds.
};

struct Effect {
  EffectKind kind = EffectKind::HitSpark;
  // Metres in world space, or in camera space when onViewModel (a flash at the held gun's muzzle).
  Vec3 position;
  // Flash: the way the barrel points. Sparks and puffs: the surface normal they fly away from.
  Vec3 direction{0, 0, 1};
  Color colour{1.0f, 0.78f, 0.35f};
  // Flash diameter, spark spread, puff or ball diameter, metres. [Limit: > 0]
  float size = 0.3f;
  bool onViewModel = false;
  Vec3 end{};  ///< Tracer: where the bullet stopped, metres.
};

}  // namespace outpost
