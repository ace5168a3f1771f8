/*
 * Fires a soldier's gun with rays that hit at once. Fire checks the rate of fire, plays the sound
 * and flash once, then casts one ray per bullet from the soldier's eyes towards the last seen
 * target position. Each ray passes through the soldier and its comrades, and the first other thing
 * it meets takes the damage through DamageRouter. The tracer runs from the gun's muzzle instead,
 * so the line the player sees is not the line that was tested.
 */
#include "platform/kit/AgentWeapon.h"

#include <algorithm>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/kit/CombatEffects.h"
#include "platform/kit/DamageRouter.h"
#include "platform/kit/ImpactSurface.h"
#include "platform/kit/KitSounds.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/ShotSpread.h"
#include "platform/kit/SoldierContract.h"

namespace outpost {

namespace {
// Metres short of the player where a soldier's tracer that hits the player ends.
constexpr float kShortOfPlayer = 2.5f;
}  // namespace

bool AgentWeapon::Fire() {
  World& w = world();
  const double now = w.time().now;
  if (!isActiveAndEnabled() || now < lastFire_ + fireRate) return false;
  SoldierContract* self = object().getComponent<SoldierContract>();
  if (!self) {
    log::error("AgentWeapon on '" + object().path() + "' has no soldier to aim for it");
    return false;
  }
  // Set only once a soldier is found to aim, so a failed call does not use up the wait before the
  // next shot.
  lastFire_ = now;
  const Vec3 eye = self->eyePoint();
  const Vec3 aim = self->lastVisibleTargetPosition - eye;
  KitSounds::play(w, fireSound, eye);
  const Node* gunNode = gun.get();
  const Vec3 from = gunNode ? gunNode->transformPoint(muzzle) : eye;
  CombatEffects::muzzleFlash(w, from, gunNode ? gunNode->forward() : aim, 0.5f, false);
  PhysicsSystem* physics = w.system<PhysicsSystem>();
  // With the target point at the eye there is no direction to normalize; the sound and flash have
  // already gone out, so this still counts as fired.
  if (!physics || aim.lengthSquared() < 1e-8f) return true;
  const SoldierContract* target = self->TargetAIComponent.get();
  for (int shot = 0; shot < std::max(1, shotsPerFire); ++shot) {
    const Vec3 dir = ShotSpread::scatter(aim.normalized(), spread, w.random());
    // Stays at full range when the ray meets nothing, so a miss still draws a tracer.
    Vec3 stop = eye + dir * range;
    // The loop stops at the first hit it does not skip, so it depends on the hits coming nearest
    // first.
    for (const ColliderHit& h : physics->raycastAll(eye, dir, range, hitMask)) {
      Collider* c = h.collider.get();
      if (!c) continue;
      SceneObject& hit = c->object();
      // The ray starts at the soldier's own eyes and could otherwise end on its own colliders.
      if (&hit == &object() || hit.isDescendantOf(object())) continue;
      // Comrades in the way are not shot through the back, unless they are the target.
      const SoldierContract* other = hit.getComponentInParent<SoldierContract>();
      // A comrade that is switched off does not match and stops the bullet like any other
      // obstacle.
      if (other && other != target && other->isActiveAndEnabled() &&
          other->factionNum == self->factionNum)
        continue;
      // For the player, a hit at 10 m ends the tracer at 7.5 m and one at 3 m at 1.5 m: the cut is
      // at most half the distance, so the end never falls behind the eyes.
      stop = h.point;
      // A bullet that finds the player shows on the HUD, not as a puff or a streak in the
      // player's face: its tracer ends a little way short.
      if (hit.getComponentInParent<PlayerVitals>())
        stop = h.point - dir * std::min(kShortOfPlayer, h.distance * 0.5f);
      else
        CombatEffects::impact(w, h.point, h.normal, ImpactSurface::of(hit));
      DamageRouter::apply(hit, damage, DamageSource::fromSoldier(Ref<SoldierContract>(self), eye));
      break;
    }
    CombatEffects::tracer(w, from, stop);
  }
  return true;
}

void AgentWeapon::describe(TypeBuilder<AgentWeapon>& t) {
  t.field("fireRate", &AgentWeapon::fireRate)
      .limits(FieldRange::atLeast(0))
      .field("damage", &AgentWeapon::damage)
      .field("spread", &AgentWeapon::spread)
      .limits(FieldRange::atLeast(0))
      .field("range", &AgentWeapon::range)
      .field("shotsPerFire", &AgentWeapon::shotsPerFire)
      .limits(FieldRange::atLeast(1))
      .field("hitMask", &AgentWeapon::hitMask)
      .field("fireSound", &AgentWeapon::fireSound)
      .field("gun", &AgentWeapon::gun)
      .field("muzzle", &AgentWeapon::muzzle)
      .method("Fire", &AgentWeapon::Fire);
}

OUTPOST_COMPONENT(AgentWeapon);

}  // namespace outpost
