/*
 * Turns combat events into entries for the world's effect list. Each call builds an Effect through
 * effectOf, fills in what its kind needs beyond that, and hands it to WorldEffects. A blast adds
 * three effects and then also shakes the player's view, by an amount that depends on distance.
 */
#include "platform/kit/CombatEffects.h"

#include <algorithm>

#include "platform/engine/core/World.h"
#include "platform/engine/render/WorldEffects.h"
#include "platform/kit/AnimOffsets.h"
#include "platform/kit/KitLocator.h"
#include "platform/kit/PlayerWalker.h"

namespace outpost {

namespace {
// The player's view shakes within this many blast radii, hardest at the centre.
constexpr float kShakeReach = 3;

// Over 1 on purpose: the middle of a flash or a tracer burns white.
const Color kFlash{1.6f, 1.2f, 0.6f};
const Color kTracer{1.8f, 1.5f, 0.8f};
const Color kSparks{1.0f, 0.78f, 0.35f};
const Color kDust{0.72f, 0.64f, 0.5f, 0.85f};
const Color kBlood{0.62f, 0.05f, 0.04f, 0.9f};
const Color kFire{1.6f, 0.75f, 0.25f};
const Color kSmoke{0.16f, 0.15f, 0.14f, 0.85f};

Effect effectOf(EffectKind kind, Vec3 at, Vec3 direction, Color colour, float size) {
  Effect e;
  e.kind = kind;
  e.position = at;
  e.direction = direction;
  e.colour = colour;
  e.size = size;
  return e;
}

}  // namespace

void CombatEffects::muzzleFlash(World& world, Vec3 at, Vec3 direction, float size,
                                bool onViewModel) {
  Effect e = effectOf(EffectKind::MuzzleFlash, at, direction, kFlash, size);
  e.onViewModel = onViewModel;
  WorldEffects::of(world).add(e);
}

void CombatEffects::tracer(World& world, Vec3 from, Vec3 to) {
  // The direction is the whole vector from start to end, not a unit vector; the end point is also
  // stored on its own.
  Effect e = effectOf(EffectKind::Tracer, from, to - from, kTracer, 0.08f);
  e.end = to;
  WorldEffects::of(world).add(e);
}

void CombatEffects::impact(World& world, Vec3 point, Vec3 normal, SurfaceKind surface) {
  WorldEffects& effects = WorldEffects::of(world);
  switch (surface) {
    case SurfaceKind::Metal:
      return effects.add(effectOf(EffectKind::HitSpark, point, normal, kSparks, 0.3f));
    case SurfaceKind::Flesh:
      return effects.add(effectOf(EffectKind::Puff, point, normal, kBlood, 0.3f));
    case SurfaceKind::Dust:
      return effects.add(effectOf(EffectKind::Puff, point, normal, kDust, 0.45f));
  }
}

void CombatEffects::blast(World& world, Vec3 centre, float radius) {
  WorldEffects& effects = WorldEffects::of(world);
  // The floor of 0.5 keeps a tiny or zero radius visible and keeps the shake's division below away
  // from zero. A radius of 6 gives a fireball of 3.3, smoke of 2.7 and dust of 1.8.
  const float r = std::max(radius, 0.5f);
  const Vec3 up = Vec3::up();
  effects.add(effectOf(EffectKind::Fireball, centre + up * 0.3f, up, kFire, r * 0.55f));
  effects.add(effectOf(EffectKind::Smoke, centre + up * 0.6f, up, kSmoke, r * 0.45f));
  effects.add(effectOf(EffectKind::Puff, centre, up, kDust, r * 0.3f));

  KitLocator& kit = KitLocator::of(world);
  PlayerWalker* walker = kit.walker(world);
  AnimOffsets* offsets = kit.offsets(world);
  // The effects are already added, so a world without a walker or offsets loses only the shake.
  if (!walker || !offsets) return;
  // For a radius of 6 the shake reaches 18 m: full strength at the centre, 0.5 at 9 m, nothing
  // from 18 m on.
  const float near = 1.0f - distance(walker->node().position(), centre) / (r * kShakeReach);
  if (near > 0) offsets->shake(near);
}

}  // namespace outpost
