// The physics of one scene on Bullet: colliders on 32 layers, ray, line, sphere and shape casts,
// trigger entry events and simple rigid-body dynamics. Knows nothing of scene objects.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/physics/ColliderDesc.h"
#include "platform/engine/physics/ColliderHandle.h"
#include "platform/engine/physics/LayerMatrix.h"
#include "platform/engine/physics/PhysicsHit.h"
#include "platform/engine/physics/TriggerEvent.h"

namespace outpost {

// Whether a query finds trigger volumes. They are left out unless asked for.
enum class TriggerQuery : uint8_t { Ignore, Include };

// Game thread only. Every call that takes a handle checks it: an unknown or removed collider
// writes one error line to the log and the call does nothing (getters return a zero value).
//
// Time: step(dt) advances exactly one step of dt seconds. The frame loop owns the accumulator
// and should feed it kFixedStep so that results do not depend on the frame rate.
class PhysicsWorld {
 public:
  static constexpr float kFixedStep = 1.0f / 50.0f;  ///< Seconds per step the loop should use.
  // Casts longer than this are cut, metres: float fractions of longer rays lose centimetres.
  static constexpr float kMaxQueryDistance = 10000.0f;
  // The pair search keeps a table of bodies sized when the world is made (each place costs
  // about 150 bytes); past it a collider is refused. This is also the largest table.
  static constexpr size_t kMaxColliders = 32768;
  // Pairs are found for bodies within this many metres of the origin on every axis; a body
  // beyond it still collides and is still hit by queries, only its pairs are found slower.
  static constexpr float kPairSearchReach = kMaxQueryDistance;

  explicit PhysicsWorld(size_t maxColliders = kMaxColliders);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // --- Colliders ---------------------------------------------------------------------------
  // An empty handle, with one error line, when the description is unusable (bad size or layer,
  // a dynamic or trigger mesh).
  ColliderHandle addCollider(const ColliderDesc& desc);
  void removeCollider(ColliderHandle collider);
  // Quiet check, for owners that may outlive their collider.
  bool contains(ColliderHandle collider) const;
  size_t colliderCount() const;

  // When a placed collider's bounds are brought up to date. AtNextStep is for placing many
  // colliders right before a step, with no query in between: the step refreshes the bounds of
  // everything that can move anyway, so they are not worked out twice.
  enum class Bounds { Now, AtNextStep };

  // Places the object origin. Kinematic colliders move there over the next step (pushing
  // dynamic bodies on the way); others jump there at once.
  void setPose(ColliderHandle collider, Vec3 position, Quat rotation, Bounds bounds = Bounds::Now);
  void setScale(ColliderHandle collider, Vec3 scale);
  void setShape(ColliderHandle collider, const ColliderShape& shape);
  void setLayer(ColliderHandle collider, int layer);
  // A disabled collider keeps its handle and settings but takes no part in anything.
  void setEnabled(ColliderHandle collider, bool enabled);

  Vec3 position(ColliderHandle collider) const;  ///< Object origin, metres.
  Quat rotation(ColliderHandle collider) const;
  int layer(ColliderHandle collider) const;
  bool isTrigger(ColliderHandle collider) const;
  bool isEnabled(ColliderHandle collider) const;
  BodyType bodyType(ColliderHandle collider) const;
  void* user(ColliderHandle collider) const;
  uint64_t userId(ColliderHandle collider) const;

  // --- Who collides with whom --------------------------------------------------------------
  void setLayersCollide(int a, int b, bool collide);
  bool layersCollide(int a, int b) const;
  void ignoreCollision(ColliderHandle a, ColliderHandle b, bool ignore = true);
  bool isIgnoringCollision(ColliderHandle a, ColliderHandle b) const;

  // --- Queries -----------------------------------------------------------------------------
  // Directions need not be unit length; a zero direction or a distance <= 0 finds nothing.
  // A ray starting inside a collider does not find that collider. `skip` is never found.

  // Every collider on the ray, each once at its nearest point, nearest first.
  std::vector<PhysicsHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                     uint32_t layerMask = kAllLayers,
                                     TriggerQuery triggers = TriggerQuery::Ignore,
                                     ColliderHandle skip = {}) const;
  std::optional<PhysicsHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                    uint32_t layerMask = kAllLayers,
                                    TriggerQuery triggers = TriggerQuery::Ignore,
                                    ColliderHandle skip = {}) const;
  // The nearest collider between two points.
  std::optional<PhysicsHit> linecast(Vec3 from, Vec3 to, uint32_t layerMask = kAllLayers,
                                     TriggerQuery triggers = TriggerQuery::Ignore,
                                     ColliderHandle skip = {}) const;
  // The nearest collider a moving sphere meets; the distance is the travel of its centre.
  // A collider the sphere already overlaps, and moves deeper into, is met at distance 0.
  std::optional<PhysicsHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                       uint32_t layerMask = kAllLayers,
                                       TriggerQuery triggers = TriggerQuery::Ignore,
                                       ColliderHandle skip = {}) const;
  // Colliders touching or inside the sphere, in handle order. Meshes count only where their
  // surface is touched.
  std::vector<ColliderHandle> overlapSphere(Vec3 center, float radius,
                                            uint32_t layerMask = kAllLayers,
                                            TriggerQuery triggers = TriggerQuery::Ignore,
                                            ColliderHandle skip = {}) const;

  // Moves a box, sphere or capsule collider's own shape, at its current rotation, with its
  // object origin going from `from` to `to`, and returns the first collider that stops it:
  // layers it collides with (and in `layerMask`), no triggers, not itself, no ignored pairs,
  // nothing it is moving away from, and only hits `accept` agrees to. `accept` runs inside
  // Bullet's traversal and must not query the world.
  using SweepAccept = std::function<bool(const PhysicsHit&)>;
  std::optional<PhysicsHit> sweepCollider(ColliderHandle collider, Vec3 from, Vec3 to,
                                          uint32_t layerMask = kAllLayers,
                                          const SweepAccept& accept = {}) const;
  // The push, in metres, that moves a collider out of what it overlaps where it stands, under
  // the same rules as sweepCollider: per axis, the strongest push each way.
  Vec3 separation(ColliderHandle collider, uint32_t layerMask = kAllLayers) const;

  // --- Simulation --------------------------------------------------------------------------
  // One step of `dt` seconds: dynamic bodies move, then trigger overlaps are compared with
  // the previous step's. Returns the entries and exits of this step, valid until the next.
  // Triggers see kinematic and dynamic colliders, never static ones; a removed or disabled
  // collider leaves its triggers without an exit event.
  const std::vector<TriggerEvent>& step(float dt);
  const std::vector<TriggerEvent>& triggerEvents() const;

  void setGravity(Vec3 gravity);  ///< m/s²; (0, -9.81, 0) at first.
  Vec3 gravity() const;

  // Dynamic bodies only.
  void applyImpulse(ColliderHandle body, Vec3 impulse);  ///< N·s at the centre of mass.
  void setVelocity(ColliderHandle body, Vec3 velocity);  ///< m/s.
  void setAngularVelocity(ColliderHandle body, Vec3 radiansPerSecond);
  Vec3 velocity(ColliderHandle body) const;         ///< m/s; kinematic: last step's motion.
  Vec3 angularVelocity(ColliderHandle body) const;  ///< rad/s.
  // Asleep: slower than a few cm/s for two seconds. Static and kinematic colliders always are.
  bool isResting(ColliderHandle body) const;

  // Lives exactly as long as the world; lets helpers that hold a reference notice its end.
  std::weak_ptr<const bool> lifetime() const { return alive_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::shared_ptr<const bool> alive_;
};

}  // namespace outpost
