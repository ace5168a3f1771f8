/*
 * Ties collider components to the physics world through handles: byHandle_ finds the component for
 * a handle, while order_ and dynamic_ list components in join order. A fixed step pushes node
 * poses into the world, steps it, reads the dynamic poses back and only then calls the trigger
 * callbacks. Queries run in the world and come back as components, leaving out results whose
 * handle has no live component. install() has to run before colliders look the system up with
 * of().
 */
#include "platform/engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/Collider.h"

namespace outpost {

namespace {
// raycastUntil's pieces: metres of the first, and how much longer each next one is. A soldier in a
// throng looks past a comrade a metre ahead; a short first piece spares the narrow tests of every
// body beyond him, and in the open a sight line still takes as many pieces as with a longer one.
constexpr float kFirstPiece = 1;
constexpr float kPieceGrowth = 4;
// Metres each piece reaches back over the last one. Bullet misses a surface right at the end of
// a ray and one within about a centimetre of its start, so a surface on the seam would be lost.
constexpr float kPieceOverlap = 0.25f;
}  // namespace

PhysicsSystem& PhysicsSystem::install(World& world) {
  // A repeated call returns before the time settings are touched, so a fixed step changed since
  // the first call stays as it is.
  if (PhysicsSystem* existing = world.system<PhysicsSystem>()) return *existing;
  world.time().fixedStep = PhysicsWorld::kFixedStep;
  return world.addSystem<PhysicsSystem>();
}

PhysicsSystem* PhysicsSystem::of(World& world) {
  PhysicsSystem* system = world.system<PhysicsSystem>();
  if (!system) {
    // Once per process: a world without physics in a test of something else is not an error
    // worth a line per collider.
    static bool told = false;
    if (!told) log::error("colliders need the physics system: PhysicsSystem::install(world)");
    told = true;
  }
  return system;
}

ColliderHandle PhysicsSystem::add(Collider& collider, const ColliderDesc& desc) {
  ColliderHandle h = physics_.addCollider(desc);
  // A refused description leaves nothing in the map or the lists, and the caller gets the empty
  // handle to test.
  if (!h) {
    log::error("collider on '" + collider.object().path() + "' not added to the physics world");
    return h;
  }
  adopt(collider, h);
  return h;
}

void PhysicsSystem::adopt(Collider& collider, ColliderHandle handle) {
  byHandle_[handle] = Ref<Collider>(&collider);
  order_.emplace_back(&collider);
  // The type is read from the world, and this is the one place where a collider enters dynamic_.
  if (physics_.bodyType(handle) == BodyType::Dynamic) dynamic_.emplace_back(&collider);
}

void PhysicsSystem::remove(Collider& collider, ColliderHandle handle) {
  auto it = byHandle_.find(handle);
  // A handle that is unknown, or that maps to a different component, changes nothing, so removing
  // twice is harmless.
  if (it == byHandle_.end() || it->second.get() != &collider) return;
  byHandle_.erase(it);
  // The helper that owns an adopted collider may already have taken it out of the world, hence the
  // contains() test.
  if (physics_.contains(handle)) physics_.removeCollider(handle);
  // Empties the entry in place and leaves the list's size alone, so a loop that is walking the
  // list stays valid. syncTransforms() erases the empty entries later.
  auto empty = [&](std::vector<Ref<Collider>>& list) {
    auto place = std::find(list.begin(), list.end(), Ref<Collider>(&collider));
    if (place == list.end()) return false;
    place->reset();
    return true;
  };
  if (empty(order_)) ++removedSinceSweep_;
  empty(dynamic_);
}

Collider* PhysicsSystem::colliderOf(ColliderHandle handle) const {
  // The generation is part of the key, so an old handle does not find the collider that now uses
  // its slot. The result is also null when the component itself has been destroyed.
  auto it = byHandle_.find(handle);
  return it == byHandle_.end() ? nullptr : it->second.get();
}

std::vector<Collider*> PhysicsSystem::colliders() const {
  std::vector<Collider*> out;
  out.reserve(order_.size());
  for (const auto& r : order_)
    if (Collider* c = r.get()) out.push_back(c);
  return out;
}

void PhysicsSystem::syncTransforms(PhysicsWorld::Bounds bounds) {
  // Both limits must be passed, which keeps the linear sweep rare: 100 entries are swept after 65
  // removals, 200 entries after 101. It runs before the loop below because erasing would
  // invalidate that loop's iterators. Join order is kept.
  if (removedSinceSweep_ > 64 && removedSinceSweep_ * 2 > order_.size()) {
    std::erase_if(order_, [](const Ref<Collider>& r) { return !r; });
    std::erase_if(dynamic_, [](const Ref<Collider>& r) { return !r; });
    removedSinceSweep_ = 0;
  }
  for (const auto& r : order_) {
    Collider* c = r.get();
    if (!c || !c->inWorld() || !physics_.contains(c->handle())) continue;
    c->pushPose(physics_, bounds);
  }
}

void PhysicsSystem::physicsStep(World&, float step) {
  // Poses go in before the step, so the simulation works from where the nodes are now.
  syncTransforms(PhysicsWorld::Bounds::AtNextStep);
  const std::vector<TriggerEvent>& events = physics_.step(step);
  // Nodes get their new poses before deliverTriggers() runs, so callbacks see the scene as it is
  // after the step.
  for (const auto& r : dynamic_) {
    Collider* c = r.get();
    if (!c || !c->inWorld() || !physics_.contains(c->handle())) continue;
    // Membership of dynamic_ dates from when the collider joined, so the type is asked again; one
    // that is no longer dynamic keeps its node's pose.
    if (c->bodyType() == BodyType::Dynamic) c->pullPose(physics_);
  }
  deliverTriggers(events);
}

void PhysicsSystem::deliverTriggers(const std::vector<TriggerEvent>& events) {
  // Callbacks may add, remove or move colliders; work from references taken beforehand.
  struct Entry {
    Ref<Collider> trigger, other;
  };
  std::vector<Entry> entries;
  for (const TriggerEvent& e : events) {
    if (e.kind != TriggerEvent::Kind::Enter) continue;
    Collider* trigger = colliderOf(e.trigger);
    Collider* other = colliderOf(e.other);
    if (trigger && other) entries.push_back({Ref<Collider>(trigger), Ref<Collider>(other)});
  }
  for (const Entry& e : entries) {
    Collider* trigger = e.trigger.get();
    // Checked for each entry, since the callbacks of an earlier entry may have destroyed this
    // trigger or taken it out of the world.
    if (!trigger || !trigger->inWorld()) continue;
    // A callback may add or remove components on this object, which would upset a loop over
    // components() itself, so references are gathered first.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : trigger->object().components()) receivers.emplace_back(c.get());
    for (const Ref<Component>& rc : receivers) {
      Component* c = rc.get();
      // Fetched anew for each receiver, because the one before may have destroyed it. Without it
      // there is nothing left to report, so the loop ends, while a dead or disabled receiver is
      // merely skipped.
      Collider* other = e.other.get();
      if (!other) break;
      if (!c || !c->isActiveAndEnabled()) continue;
      World& w = c->world();
      w.guarded(c, "onTriggerEnter", [&] { c->onTriggerEnter(*other); });
    }
  }
}

std::optional<ColliderHit> PhysicsSystem::toHit(const PhysicsHit& hit) const {
  Collider* c = colliderOf(hit.collider);
  if (!c) return std::nullopt;
  return ColliderHit{Ref<Collider>(c), hit.point, hit.normal, hit.distance};
}

std::vector<ColliderHit> PhysicsSystem::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                   uint32_t layerMask,
                                                   TriggerQuery triggers) const {
  std::vector<ColliderHit> out;
  for (const PhysicsHit& h :
       physics_.raycastAll(origin, direction, maxDistance, layerMask, triggers))
    if (auto hit = toHit(h)) out.push_back(std::move(*hit));
  return out;
}

std::vector<ColliderHit> PhysicsSystem::raycastUntil(
    Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
    const std::function<bool(const ColliderHit&)>& decides, TriggerQuery triggers) const {
  const float length = direction.length();
  // NaN fails `maxDistance > 0` and counts as unusable. An infinite maxDistance passes and is cut
  // to kMaxQueryDistance below. The length must be above zero because the direction is divided by
  // it.
  const bool usable = std::isfinite(origin.x) && std::isfinite(origin.y) &&
                      std::isfinite(origin.z) && std::isfinite(length) && length > 0 &&
                      maxDistance > 0;
  // raycastAll answers unusable numbers, with its own error line where they are not a number.
  if (!usable) return raycastAll(origin, direction, maxDistance, layerMask, triggers);
  const Vec3 dir = direction / length;
  const float reach = std::min(maxDistance, PhysicsWorld::kMaxQueryDistance);
  std::vector<ColliderHit> out;
  float from = 0, piece = kFirstPiece;
  // With a reach of 30 the pieces run 0 to 1, 0.75 to 5, 4.75 to 21 and 20.75 to 30. Each piece is
  // finished before the next begins, which keeps nearer hits ahead of farther ones.
  while (from < reach) {
    // What both pieces find counts once.
    const float start = std::max(0.0f, from - kPieceOverlap);
    const float to = std::min(reach, from + piece);
    for (const PhysicsHit& h :
         physics_.raycastAll(origin + dir * start, dir, to - start, layerMask, triggers)) {
      auto hit = toHit(h);
      if (!hit) continue;
      // Compares components, not points, so a collider long enough to be struck in several pieces
      // keeps its first hit and is put to `decides` once.
      const bool seen = std::any_of(out.begin(), out.end(), [&](const ColliderHit& o) {
        return o.collider.get() == hit->collider.get();
      });
      if (seen) continue;
      // The world measured from the start of this piece: 2 m into the piece that starts at 4.75 is
      // 6.75 along the whole ray. The point is in world space and needs no shift.
      hit->distance += start;
      out.push_back(std::move(*hit));
      if (decides(out.back())) return out;
    }
    // Advances to the end of the piece without the overlap, which is subtracted afresh each round,
    // so the loop always moves forward.
    from = to;
    piece *= kPieceGrowth;
  }
  return out;
}

std::optional<ColliderHit> PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                  uint32_t layerMask, TriggerQuery triggers) const {
  auto h = physics_.raycast(origin, direction, maxDistance, layerMask, triggers);
  // If the reported collider has no live component the answer is empty; the ray is not carried on
  // to the one behind it. linecast() and sphereCast() do the same.
  return h ? toHit(*h) : std::nullopt;
}

std::optional<ColliderHit> PhysicsSystem::linecast(Vec3 from, Vec3 to, uint32_t layerMask,
                                                   TriggerQuery triggers) const {
  auto h = physics_.linecast(from, to, layerMask, triggers);
  return h ? toHit(*h) : std::nullopt;
}

std::optional<ColliderHit> PhysicsSystem::sphereCast(Vec3 origin, float radius, Vec3 direction,
                                                     float maxDistance, uint32_t layerMask,
                                                     TriggerQuery triggers) const {
  auto h = physics_.sphereCast(origin, radius, direction, maxDistance, layerMask, triggers);
  return h ? toHit(*h) : std::nullopt;
}

std::vector<Collider*> PhysicsSystem::overlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                                    TriggerQuery triggers) const {
  std::vector<Collider*> out;
  // Handles without a live component are left out, so the list can be shorter than the world's own
  // answer.
  for (ColliderHandle h : physics_.overlapSphere(center, radius, layerMask, triggers))
    if (Collider* c = colliderOf(h)) out.push_back(c);
  return out;
}

void PhysicsSystem::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  // The pair is passed on by handle, so it can be set only while both colliders have one.
  if (!a.handle() || !b.handle()) {
    log::error("ignoreCollision: a collider is not in the physics world");
    return;
  }
  physics_.ignoreCollision(a.handle(), b.handle(), ignore);
}

bool PhysicsSystem::isIgnoringCollision(Collider& a, Collider& b) const {
  // A collider without a handle ignores nothing, and asking about it logs no error, unlike setting
  // the pair.
  if (!a.handle() || !b.handle()) return false;
  return physics_.isIgnoringCollision(a.handle(), b.handle());
}

}  // namespace outpost
