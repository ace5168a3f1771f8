// The scene's physics as the engine runs it: owns the PhysicsWorld, keeps collider components
// and their nodes in step, runs the fixed steps, delivers trigger entries to components and
// answers queries with components.
#pragma once

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/World.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/ColliderHit.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace outpost {

class PhysicsSystem : public WorldSystem {
 public:
  // Adds the system to the world (once) and sets the world's fixed step to the physics step.
  static PhysicsSystem& install(World& world);
  // The world's physics system, or null (with one error line) when none is installed.
  static PhysicsSystem* of(World& world);

  PhysicsWorld& physics() { return physics_; }
  const PhysicsWorld& physics() const { return physics_; }

  // --- Colliders (used by Collider) ---
  ColliderHandle add(Collider& collider, const ColliderDesc& desc);
  // For colliders created by a helper that owns them (the character mover).
  void adopt(Collider& collider, ColliderHandle handle);
  void remove(Collider& collider, ColliderHandle handle);
  // The component behind a handle, or null.
  Collider* colliderOf(ColliderHandle handle) const;
  // Every live collider component, in the order they joined.
  std::vector<Collider*> colliders() const;

  // Moves colliders to where their nodes are now. Runs before every step; call it after moving
  // objects when a query must see them at once.
  void syncTransforms() { syncTransforms(PhysicsWorld::Bounds::Now); }

  // --- Queries. Triggers are left out unless asked for. ---
  std::vector<ColliderHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                      uint32_t layerMask = kAllLayers,
                                      TriggerQuery triggers = TriggerQuery::Ignore) const;
  // The hits raycastAll finds, nearest first, up to and including the first that `decides`
  // accepts (all of them when it accepts none). The ray goes out in lengthening pieces and stops
  // at the piece holding that hit, so a look through a crowd costs what its first metres cost
  // rather than what the whole crowd behind does.
  std::vector<ColliderHit> raycastUntil(Vec3 origin, Vec3 direction, float maxDistance,
                                        uint32_t layerMask,
                                        const std::function<bool(const ColliderHit&)>& decides,
                                        TriggerQuery triggers = TriggerQuery::Ignore) const;
  std::optional<ColliderHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                     uint32_t layerMask = kAllLayers,
                                     TriggerQuery triggers = TriggerQuery::Ignore) const;
  std::optional<ColliderHit> linecast(Vec3 from, Vec3 to, uint32_t layerMask = kAllLayers,
                                      TriggerQuery triggers = TriggerQuery::Ignore) const;
  std::optional<ColliderHit> sphereCast(Vec3 origin, float radius, Vec3 direction,
                                        float maxDistance, uint32_t layerMask = kAllLayers,
                                        TriggerQuery triggers = TriggerQuery::Ignore) const;
  std::vector<Collider*> overlapSphere(Vec3 center, float radius, uint32_t layerMask = kAllLayers,
                                       TriggerQuery triggers = TriggerQuery::Ignore) const;

  // --- Who collides with whom ---
  void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool isIgnoringCollision(Collider& a, Collider& b) const;
  void setLayersCollide(int a, int b, bool collide) { physics_.setLayersCollide(a, b, collide); }
  bool layersCollide(int a, int b) const { return physics_.layersCollide(a, b); }

  void physicsStep(World& world, float step) override;

 private:
  std::optional<ColliderHit> toHit(const PhysicsHit& hit) const;
  void syncTransforms(PhysicsWorld::Bounds bounds);
  void deliverTriggers(const std::vector<TriggerEvent>& events);

  PhysicsWorld physics_;
  std::unordered_map<ColliderHandle, Ref<Collider>> byHandle_;
  std::vector<Ref<Collider>> order_;  // join order; empty entries are swept out now and then
  // The dynamic ones of order_, in the same order: the step reads back only what it moved.
  std::vector<Ref<Collider>> dynamic_;
  std::size_t removedSinceSweep_ = 0;
};

}  // namespace outpost
