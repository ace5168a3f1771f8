// A request for a short-lived bright effect: a muzzle flash or the sparks of a bullet hit.
#pragma once

#include "platform/engine/core/Math.h"

namespace outpost {

enum class EffectKind {
  MuzzleFlash,  ///< A star-shaped flash for a few hundredths of a second.
  HitSpark,     ///< A burst of sparks thrown off the surface, falling.
};

struct Effect {
  EffectKind kind = EffectKind::HitSpark;
  // Metres in world space, or in camera space when onViewModel (a flash at the held gun's muzzle).
  Vec3 position;
  // Flash: the way the barrel points. Sparks: the surface normal they fly away from.
  Vec3 direction{0, 0, 1};
  Color colour{1.0f, 0.78f, 0.35f};
  float size = 0.3f;  ///< Flash diameter or spark spread, metres. [Limit: > 0]
  bool onViewModel = false;
};

}  // namespace outpost
