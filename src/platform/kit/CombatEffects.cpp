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
}  // namespace

void CombatEffects::muzzleFlash(World& world, Vec3 at, Vec3 direction, float size,
                                bool onViewModel) {
  Effect e;
  e.kind = EffectKind::MuzzleFlash;
  e.position = at;
  e.direction = direction;
  e.colour = kFlash;
  e.size = size;
  e.onViewModel = onViewModel;
  WorldEffects::of(world).add(e);
}

void CombatEffects::tracer(World& world, Vec3 from, Vec3 to) {
  Effect e;
  e.kind = EffectKind::Tracer;
  e.position = from;
  e.end = to;
  e.direction = to - from;
  e.colour = kTracer;
  e.size = 0.08f;
  WorldEffects::of(world).add(e);
}

void CombatEffects::impact(World& world, Vec3 point, Vec3 normal, SurfaceKind surface) {
  Effect e;
  e.position = point;
  e.direction = normal;
  switch (surface) {
    case SurfaceKind::Metal:
      e.kind = EffectKind::HitSpark;
      e.colour = kSparks;
      e.size = 0.3f;
      break;
    case SurfaceKind::Flesh:
      e.kind = EffectKind::Puff;
      e.colour = kBlood;
      e.size = 0.3f;
      break;
    case SurfaceKind::Dust:
      e.kind = EffectKind::Puff;
      e.colour = kDust;
      e.size = 0.45f;
      break;
  }
  WorldEffects::of(world).add(e);
}

void CombatEffects::blast(World& world, Vec3 centre, float radius) {
  WorldEffects& effects = WorldEffects::of(world);
  const float r = std::max(radius, 0.5f);
  Effect fire;
  fire.kind = EffectKind::Fireball;
  fire.position = centre + Vec3{0, 0.3f, 0};
  fire.colour = kFire;
  fire.size = r * 0.55f;
  effects.add(fire);
  Effect smoke;
  smoke.kind = EffectKind::Smoke;
  smoke.position = centre + Vec3{0, 0.6f, 0};
  smoke.colour = kSmoke;
  smoke.size = r * 0.45f;
  effects.add(smoke);
  Effect dust;
  dust.kind = EffectKind::Puff;
  dust.position = centre;
  dust.direction = Vec3::up();
  dust.colour = kDust;
  dust.size = r * 0.3f;
  effects.add(dust);

  KitLocator& kit = KitLocator::of(world);
  PlayerWalker* walker = kit.walker(world);
  AnimOffsets* offsets = kit.offsets(world);
  if (!walker || !offsets) return;
  const float near = 1.0f - distance(walker->node().position(), centre) / (r * kShakeReach);
  if (near > 0) offsets->shake(near);
}

}  // namespace outpost
