/*
 * Plays a blast's sound and effects, then deals its damage in two passes. The first gathers the
 * overlapping colliders into one entry per receiver, keeping the nearest; the second scales the
 * damage by distance and sends it through DamageRouter. The sound and effects come first, so they
 * happen even without physics or with no radius.
 */
#include "platform/kit/Explosion.h"

#include <algorithm>
#include <vector>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/CombatEffects.h"
#include "platform/kit/DamageRouter.h"
#include "platform/kit/ExplosiveObject.h"
#include "platform/kit/KitSounds.h"
#include "platform/kit/PlayerVitals.h"

namespace outpost {

namespace {
constexpr float kEdgeShare = 0.25f;

// What one hit collider belongs to, as something that takes damage; null for scenery.
const Component* receiverOf(const SceneObject& o) {
  if (auto* v = o.getComponentInParent<PlayerVitals>()) return v;
  if (auto* h = o.getComponentInParent<CharacterHealth>()) return h;
  if (auto* e = o.getComponentInParent<ExplosiveObject>()) return e;
  return nullptr;
}
}  // namespace

int Explosion::detonate(World& world, Vec3 center, float radius, float damage,
                        const DamageSource& source, std::string_view sound,
                        const SceneObject* self) {
  KitSounds::play(world, sound, center);
  CombatEffects::blast(world, center, radius);
  PhysicsSystem* physics = world.system<PhysicsSystem>();
  if (!physics || radius <= 0) return 0;
  // Brings the physics shapes up to date with objects moved since the last step, so the overlap
  // test sees current positions.
  physics->syncTransforms();
  // A soldier with three colliders in range is hurt once, by its nearest collider.
  struct Target {
    const Component* receiver;
    Ref<SceneObject> object;
    float distance;
  };
  std::vector<Target> targets;
  for (Collider* c : physics->overlapSphere(center, radius)) {
    SceneObject& o = c->object();
    if (self && (&o == self || o.isDescendantOf(*self))) continue;
    const Component* r = receiverOf(o);
    if (!r) continue;
    // Measured to the object's position, not to the collider's surface.
    const float d = distance(o.node().position(), center);
    auto it = std::find_if(targets.begin(), targets.end(),
                           [r](const Target& t) { return t.receiver == r; });
    if (it == targets.end())
      targets.push_back({r, Ref<SceneObject>(&o), d});
    else if (d < it->distance)
      *it = {r, Ref<SceneObject>(&o), d};
  }
  int hurt = 0;
  for (const Target& t : targets) {
    SceneObject* o = t.object.get();
    // Damage to an earlier target can fire events that destroy a later one, so each object is
    // looked up again through its Ref.
    if (!o) continue;
    // With radius 6 and damage 150, a target at 3 m gets a share of 0.625, or 93.75, and one at
    // the edge 37.5. The clamp holds large objects, whose position can lie outside the radius, at
    // the edge share.
    const float share = 1.0f - (1.0f - kEdgeShare) * std::clamp(t.distance / radius, 0.0f, 1.0f);
    if (DamageRouter::apply(*o, damage * share, source)) ++hurt;
  }
  return hurt;
}

}  // namespace outpost
