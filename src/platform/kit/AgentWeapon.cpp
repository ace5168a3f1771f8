#include "platform/kit/AgentWeapon.h"

#include <algorithm>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/kit/DamageRouter.h"
#include "platform/kit/KitSounds.h"
#include "platform/kit/ShotSpread.h"
#include "platform/kit/SoldierContract.h"

namespace outpost {

bool AgentWeapon::Fire() {
  World& w = world();
  const double now = w.time().now;
  if (!isActiveAndEnabled() || now < lastFire_ + fireRate) return false;
  SoldierContract* self = object().getComponent<SoldierContract>();
  if (!self) {
    log::error("AgentWeapon on '" + object().path() + "' has no soldier to aim for it");
    return false;
  }
  lastFire_ = now;
  const Vec3 eye = self->eyePoint();
  const Vec3 aim = self->lastVisibleTargetPosition - eye;
  KitSounds::play(w, fireSound, eye);
  PhysicsSystem* physics = w.system<PhysicsSystem>();
  if (!physics || aim.lengthSquared() < 1e-8f) return true;
  const SoldierContract* target = self->TargetAIComponent.get();
  for (int shot = 0; shot < std::max(1, shotsPerFire); ++shot) {
    const Vec3 dir = ShotSpread::scatter(aim.normalized(), spread, w.random());
    for (const ColliderHit& h : physics->raycastAll(eye, dir, range, hitMask)) {
      Collider* c = h.collider.get();
      if (!c) continue;
      SceneObject& hit = c->object();
      if (&hit == &object() || hit.isDescendantOf(object())) continue;
      // Comrades in the way are not shot through the back, unless they are the target.
      const SoldierContract* other = hit.getComponentInParent<SoldierContract>();
      if (other && other != target && other->isActiveAndEnabled() &&
          other->factionNum == self->factionNum)
        continue;
      DamageRouter::apply(hit, damage, DamageSource::fromSoldier(Ref<SoldierContract>(self), eye));
      break;
    }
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
      .method("Fire", &AgentWeapon::Fire);
}

OUTPOST_COMPONENT(AgentWeapon);

}  // namespace outpost
