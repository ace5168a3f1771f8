/*
 * Burns a fuse once lit, then blasts at the grenade's position at that moment and destroys the
 * object.
 */
#include "platform/kit/Grenade.h"

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/kit/Explosion.h"

namespace outpost {

void Grenade::light() {
  // An inactive grenade is left unlit, so a later call can still light it once it is active.
  if (lit_ || !object().activeInHierarchy()) return;
  lit_ = true;
  startRoutine("Fuse");
}

Routine Grenade::Fuse() {
  if (fuseTime > 0) co_await seconds(fuseTime);
  exploded_ = true;
  World& w = world();
  // Also serves as the origin of the damage, so a hit points back to the blast and not to the
  // thrower.
  const Vec3 at = node().position();
  // The thrower is the player: soldiers it hurts take it as the player's attack.
  Explosion::detonate(w, at, radius, damage, DamageSource::player(at), explosionSound, &object());
  w.destroy(object());
}

void Grenade::describe(TypeBuilder<Grenade>& t) {
  t.field("fuseTime", &Grenade::fuseTime)
      .limits(FieldRange::atLeast(0))
      .field("radius", &Grenade::radius)
      .field("damage", &Grenade::damage)
      .field("explosionSound", &Grenade::explosionSound)
      .property<bool>("exploded", [](Grenade& g) { return g.exploded(); })
      .method("Light", &Grenade::light)
      .method("Fuse", &Grenade::Fuse);
}

OUTPOST_COMPONENT(Grenade);

}  // namespace outpost
