/*
 * Wraps a Bullet dynamics world behind plain handles, so that callers hold a slot and generation
 * and never a Bullet pointer. Impl owns the Bullet objects and a table of slots; adding a collider
 * fills a slot, and the other calls look the handle up there first, logging and giving back a
 * neutral value when it is stale. Poses go in and out as object origins, while Bullet stores shape
 * centres, so the offset between the two is added on the way in and taken off on the way out.
 * Changes to shape, layer or ignored pairs end in a re-pairing, because Bullet keeps the pairs it
 * found earlier. A step simulates, refreshes the bounds of what moved, then turns trigger overlaps
 * into enter and exit events that last until the next step.
 */
#include "platform/engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <algorithm>

#include "platform/engine/core/Log.h"
#include "platform/engine/physics/BulletConvert.h"
#include "platform/engine/physics/BulletDynamicsWorld.h"
#include "platform/engine/physics/BulletShape.h"
#include "platform/engine/physics/ColliderRecord.h"
#include "platform/engine/physics/CollisionFilter.h"
#include "platform/engine/physics/ContactCollector.h"
#include "platform/engine/physics/FilteringDispatcher.h"
#include "platform/engine/physics/QueryFilter.h"
#include "platform/engine/physics/QueryTreeBroadphase.h"
#include "platform/engine/physics/RayHitCollector.h"
#include "platform/engine/physics/RayTester.h"
#include "platform/engine/physics/SweepHitCollector.h"
#include "platform/engine/physics/TriggerTracker.h"

namespace outpost {

namespace {

// Dynamic bodies fall asleep below these speeds (m/s, rad/s), after Bullet's two seconds.
constexpr float kSleepLinearSpeed = 0.05f;
constexpr float kSleepAngularSpeed = 0.1f;
constexpr Vec3 kDefaultGravity{0, -9.81f, 0};

// Both ends count as inside. NaN and infinity fail whatever the limits, so callers need no
// separate finite check.
bool inRange(float v, float lo, float hi) {
  return std::isfinite(v) && v >= lo && v <= hi;
}

// Gives the first problem found, or an empty string when the settings are usable. Friction and
// rolling friction are accepted from 0 to 1000. Only dynamic bodies are put through this, as the
// other kinds never read their settings.
std::string bodyProblem(const BodySettings& b) {
  if (!std::isfinite(b.mass) || b.mass <= 0) return fmt::format("mass {} must be positive", b.mass);
  if (!inRange(b.friction, 0, 1e3f)) return fmt::format("friction {} is not >= 0", b.friction);
  if (!inRange(b.rollingFriction, 0, 1e3f))
    return fmt::format("rolling friction {} is not >= 0", b.rollingFriction);
  if (!inRange(b.restitution, 0, 1))
    return fmt::format("restitution {} is outside 0..1", b.restitution);
  if (!inRange(b.linearDamping, 0, 1) || !inRange(b.angularDamping, 0, 1))
    return "damping must be within 0..1";
  return {};
}

// One bit per layer: layer 3 gives 1 << 3 = 8. The shift is done unsigned so that layer 31 is well
// defined. The layer must already be within 0..31, which addCollider and setLayer check before
// storing it.
int filterGroup(int layer) {
  return static_cast<int>(1u << layer);
}

}  // namespace

struct PhysicsWorld::Impl {
  // The generation outlives the record: it stays behind when the collider goes, so the next one in
  // this slot gets a different number. Records live on the heap because Bullet objects keep their
  // address, which must not change when the slot table grows.
  struct Slot {
    uint32_t generation = 0;
    std::unique_ptr<ColliderRecord> record;
  };

  // Declaration order is teardown order in reverse: Bullet objects point at the ones above.
  btDefaultCollisionConfiguration config;
  CollisionFilter filter;
  btGhostPairCallback ghostPairs;
  FilteringDispatcher dispatcher{&config, filter};
  // Declared ahead of the broadphase because members are initialised in declaration order and the
  // broadphase is sized from it.
  const size_t maxColliders;
  // Sorted bounds rather than a tree for the pairs: soldiers in a throng move every frame, and a
  // tree looks through every neighbour's branch each time one of them moves. Queries go through
  // trees, the level's own kept apart from what moves.
  QueryTreeBroadphase broadphase{btVector3(-kPairSearchReach, -kPairSearchReach, -kPairSearchReach),
                                 btVector3(kPairSearchReach, kPairSearchReach, kPairSearchReach),
                                 static_cast<unsigned>(maxColliders)};
  btSequentialImpulseConstraintSolver solver;
  BulletDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<Slot> slots;
  // Slots whose collider was removed, reused last in, first out before the table grows.
  std::vector<uint32_t> freeSlots;
  std::vector<btRigidBody*> dynamicBodies;  // the attached ones
  // Colliders that exist, disabled ones included; this, not the size of the slot table, is held
  // against maxColliders.
  size_t liveCount = 0;
  TriggerTracker tracker;
  // Handed out by reference and refilled in place, so a caller that needs the events past the next
  // step must copy them.
  std::vector<TriggerEvent> events;
  Vec3 gravity = kDefaultGravity;

  // Bullet fills a ghost object's own pair cache only through the ghost pair callback; without it
  // triggers would never see anything. The filter callback takes the place of Bullet's group and
  // mask test when pairs are made.
  explicit Impl(size_t most) : maxColliders(most) {
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(toBullet(gravity));
    // Static and kinematic colliders refresh their bounds whenever they are placed.
    world.setForceUpdateAllAabbs(false);
  }

  // Takes every enabled collider out while the world and broadphase still exist, then frees the
  // records. Bullet's world walks the objects it still holds when it is destroyed, so none may be
  // left in it pointing at freed memory.
  ~Impl() {
    for (Slot& s : slots)
      if (s.record && s.record->enabled) detach(*s.record);
    slots.clear();
  }

  // Null for the empty handle, a slot past the table, an older generation or an emptied slot. If
  // 4:2 is removed and slot 4 is filled again as 4:3, the old handle 4:2 finds nothing. Right
  // after removal the generation still matches, but the record is null, so the answer is the same.
  ColliderRecord* find(ColliderHandle h) const {
    if (!h || h.slot >= slots.size()) return nullptr;
    const Slot& s = slots.at(h.slot);
    return s.generation == h.generation ? s.record.get() : nullptr;
  }

  // As find, with an error line naming the public operation, so a stale handle can be traced to
  // the call that used it.
  ColliderRecord* require(ColliderHandle h, const char* operation) const {
    ColliderRecord* r = find(h);
    if (!r)
      log::error(
          fmt::format("PhysicsWorld::{}: no collider {}:{}", operation, h.slot, h.generation));
    return r;
  }

  // For calls that push a body about. A valid handle to a static collider, a kinematic one or a
  // trigger is refused with its own error line.
  btRigidBody* requireDynamic(ColliderHandle h, const char* operation) const {
    ColliderRecord* r = require(h, operation);
    if (!r) return nullptr;
    if (r->type != BodyType::Dynamic || r->trigger) {
      log::error(fmt::format("PhysicsWorld::{}: collider {}:{} is not a dynamic body", operation,
                             h.slot, h.generation));
      return nullptr;
    }
    return r->rigidBody();
  }

  // Puts the object into Bullet's world on its layer's bit. The mask of -1 has every bit set,
  // which leaves the choice of partners to the CollisionFilter. Adding a dynamic body also gives
  // it the world's current gravity, unless its flags opt out.
  void attach(ColliderRecord& r) {
    if (btRigidBody* body = r.rigidBody()) {
      world.addRigidBody(body, filterGroup(r.layer), -1);
      if (r.type == BodyType::Dynamic) dynamicBodies.push_back(body);
    } else {
      world.addCollisionObject(r.object.get(), filterGroup(r.layer), -1);
    }
  }

  // The reverse of attach, for enabled colliders only. A body left in dynamicBodies would have its
  // bounds updated by the next step although it has no broadphase proxy any more. The tracker
  // knows colliders by slot alone, so it must be told before the slot can change hands.
  void detach(ColliderRecord& r) {
    if (btRigidBody* body = r.rigidBody()) {
      std::erase(dynamicBodies, body);
      world.removeRigidBody(body);
    } else {
      world.removeCollisionObject(r.object.get());
    }
    tracker.forget(r.handle.slot);
  }

  // Re-pairs a collider from scratch once its shape, layer or ignored pairs changed.
  void repair(ColliderRecord& r) {
    // A disabled collider has no proxy and no pairs; attach will use its current layer and shape
    // when it comes back.
    if (!r.enabled) return;
    // Bullet's refresh destroys the proxy and makes a new one with the old one's group, so the new
    // layer has to be written to the old proxy first.
    if (btBroadphaseProxy* proxy = r.object->getBroadphaseHandle())
      proxy->m_collisionFilterGroup = filterGroup(r.layer);
    world.refreshBroadphaseProxy(r.object.get());
  }

  // Sets what depends on both the body settings and the shape, so it runs at creation and again
  // after each change of shape or scale. Static and kinematic bodies are left at the zero mass
  // they were built with, which is how Bullet knows that forces don't move them.
  void setupBody(ColliderRecord& r, btRigidBody& body) {
    if (r.type == BodyType::Dynamic) {
      btVector3 inertia(0, 0, 0);
      r.shape->get()->calculateLocalInertia(r.body.mass, inertia);
      body.setMassProps(r.body.mass, inertia);
      // The world-space inertia is derived from the local one and the current orientation, and
      // would otherwise still hold the old shape's values.
      body.updateInertiaTensor();
      // A body moving more than its own radius in a step could pass a thin wall.
      const float inner = r.shape->innerRadius();
      // With an inner radius of 0.3 m, a step that carries the body further than 0.3 m is swept
      // with a sphere of 0.27 m radius instead of being checked only at its end.
      body.setCcdMotionThreshold(inner);
      body.setCcdSweptSphereRadius(inner * 0.9f);
    }
  }

  // Undoes the offset that addCollider and setPose apply. With centre (0, 1, 0), scale (1, 2, 1)
  // and no rotation, an object at y = 5 sits in Bullet at y = 7, and 7 - 2 gives back 5. It reads
  // the record's scale, so call it before changing that.
  Vec3 objectPosition(const ColliderRecord& r) const {
    const btTransform& t = r.object->getWorldTransform();
    const Quat q = fromBullet(t.getRotation());
    return fromBullet(t.getOrigin()) - r.shapeOffset(q);
  }

  // The ray to test, with a unit direction and its length cut to the query limit; none when it
  // can find nothing, with one error line when its numbers are not numbers.
  struct CheckedRay {
    Vec3 origin, dir;
    float length;
  };
  // The direction may have any length: (0, 0, 5) with a distance of 10 tests 10 m along z, not 50.
  // An infinite distance is allowed and cut to the limit. A direction of almost no length or a
  // distance of zero or less finds nothing, without an error line, since dividing by that length
  // would be meaningless.
  static std::optional<CheckedRay> checkRay(Vec3 origin, Vec3 direction, float maxDistance,
                                            const char* operation) {
    if (!isFinite(origin) || !isFinite(direction) || std::isnan(maxDistance)) {
      log::error(fmt::format("PhysicsWorld::{}: origin, direction or distance is not a number",
                             operation));
      return std::nullopt;
    }
    const float length = direction.length();
    if (length < 1e-8f || maxDistance <= 0) return std::nullopt;
    return CheckedRay{origin, direction / length, std::min(maxDistance, kMaxQueryDistance)};
  }

  // Goes straight to the broadphase with its own tester instead of through Bullet's world ray
  // test, so that the ray uses the query trees.
  void castRay(const CheckedRay& ray, RayHitCollector& collector) {
    const btVector3 from = toBullet(ray.origin), to = toBullet(ray.origin + ray.dir * ray.length);
    RayTester tester(from, to, collector);
    broadphase.rayTest(from, to, tester);
  }

  // Shared by raycast and linecast; operation is the public name that an error line will show. No
  // hit and an unusable ray both come back as nullopt.
  std::optional<PhysicsHit> nearestOnRay(Vec3 origin, Vec3 direction, float maxDistance,
                                         uint32_t mask, TriggerQuery triggers, ColliderHandle skip,
                                         const char* operation) {
    const std::optional<CheckedRay> ray = checkRay(origin, direction, maxDistance, operation);
    if (!ray) return std::nullopt;
    const QueryFilter qf{mask, triggers == TriggerQuery::Include, skip};
    RayHitCollector collector(qf, ray->origin, ray->dir, ray->length, true);
    castRay(*ray, collector);
    return collector.takeNearest();
  }

  // Borrows PhysicsHit to carry a handle and its owner's details; the point, normal and distance
  // stay unset. A slot with no collider in it gives an empty handle and a null owner instead of
  // failing.
  PhysicsHit eventSide(uint32_t slot) const {
    PhysicsHit side;
    if (slot < slots.size()) {
      if (const ColliderRecord* r = slots.at(slot).record.get()) {
        side.collider = r->handle;
        side.user = r->user;
        side.userId = r->userId;
      }
    }
    return side;
  }

  // Every (trigger, collider) pair whose shapes overlap after this step.
  std::vector<uint64_t> triggerOverlaps() {
    std::vector<uint64_t> inside;
    btManifoldArray manifolds;
    for (const Slot& s : slots) {
      const ColliderRecord* t = s.record.get();
      if (!t || !t->trigger || !t->enabled) continue;
      btPairCachingGhostObject* ghost = t->ghost();
      btHashedOverlappingPairCache* cache = ghost->getOverlappingPairCache();
      // The ghost keeps its own pairs; Bullet's step only finds them, it does not test them.
      dispatcher.dispatchAllCollisionPairs(cache, world.getDispatchInfo(), &dispatcher);
      btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
      for (int i = 0; i < pairs.size(); ++i) {
        btBroadphasePair& pair = pairs.at(i);
        const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        // Either proxy of the pair may be the ghost, so the other side is picked by comparing.
        const ColliderRecord* other = ColliderRecord::of(a == ghost ? b : a);
        // A pair has no algorithm when the dispatcher refused to test it. One that has an
        // algorithm may have got it under earlier layers or ignored pairs, so the filter is asked
        // again before its old contacts are believed.
        if (!other || !pair.m_algorithm || !filter.interact(*t, *other)) continue;
        // The algorithm appends its manifolds, so those of the previous pair must go first.
        manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(manifolds);
        bool touching = false;
        for (int m = 0; m < manifolds.size() && !touching; ++m) {
          const btPersistentManifold* manifold = manifolds.at(m);
          // Bullet also keeps contact points for shapes that are merely close. A distance of 0.01
          // is a gap and doesn't count; 0 or -0.003 is touching or overlapping and does. One such
          // point settles the pair, so both loops stop there.
          for (int p = 0; p < manifold->getNumContacts() && !touching; ++p)
            touching = manifold->getContactPoint(p).getDistance() <= 0;
        }
        // The trigger's slot goes first; step relies on that to tell which side of a change is the
        // trigger.
        if (touching) inside.push_back(TriggerTracker::key(t->handle.slot, other->handle.slot));
      }
    }
    return inside;
  }
};

// A request for 0 colliders becomes 1, and one above kMaxColliders is cut to it.
PhysicsWorld::PhysicsWorld(size_t maxColliders)
    : impl_(std::make_unique<Impl>(std::clamp<size_t>(maxColliders, 1, kMaxColliders))),
      alive_(std::make_shared<const bool>(true)) {}

// Defined here, where Impl is a complete type, because the unique_ptr that owns it can't delete it
// otherwise.
PhysicsWorld::~PhysicsWorld() = default;

// Every check and the building of the shape come before a slot is taken, so a refused collider
// leaves the world as it was. The caller gets the empty handle and one error line with the reason.
ColliderHandle PhysicsWorld::addCollider(const ColliderDesc& desc) {
  auto refuse = [](const std::string& why) {
    log::error("PhysicsWorld::addCollider: " + why);
    return ColliderHandle{};
  };
  if (impl_->liveCount >= impl_->maxColliders)
    return refuse(
        fmt::format("the world already holds its most colliders, {}", impl_->maxColliders));
  if (!LayerMatrix::validLayer(desc.layer))
    return refuse(fmt::format("layer {} is outside 0..31", desc.layer));
  if (!isFinite(desc.position) || !isFinite(desc.rotation) || !isFinite(desc.center))
    return refuse("position, rotation or centre is not a number");
  if (desc.shape.kind == ShapeKind::Mesh && (desc.trigger || desc.type == BodyType::Dynamic))
    return refuse("a mesh can only be a solid static or kinematic collider");
  if (desc.trigger && desc.type == BodyType::Dynamic)
    return refuse("a trigger cannot be a dynamic body");
  if (desc.type == BodyType::Dynamic) {
    if (std::string why = bodyProblem(desc.body); !why.empty()) return refuse(why);
  }
  std::string problem;
  std::unique_ptr<BulletShape> shape = BulletShape::build(desc.shape, desc.scale, problem);
  if (!shape) return refuse(problem);

  Impl& w = *impl_;
  uint32_t slot;
  if (!w.freeSlots.empty()) {
    slot = w.freeSlots.back();
    w.freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(w.slots.size());
    w.slots.emplace_back();
  }
  Impl::Slot& s = w.slots.at(slot);
  // A new slot starts at 0 and its first collider gets 1, the next 2, and so on. When the counter
  // wraps from 4294967295 to 0 it skips to 1, because generation 0 means no collider.
  if (++s.generation == 0) s.generation = 1;

  auto r = std::make_unique<ColliderRecord>();
  r->handle = {slot, s.generation};
  r->type = desc.type;
  r->trigger = desc.trigger;
  r->layer = desc.layer;
  r->scale = desc.scale;
  r->center = desc.center;
  r->body = desc.body;
  r->user = desc.user;
  r->userId = desc.userId;
  r->shape = std::move(shape);
  // Normalised before use, since a quaternion that isn't of unit length would distort both the
  // offset and the pose.
  const Quat rotation = desc.rotation.normalized();
  const btTransform pose = toBullet(desc.position + r->shapeOffset(rotation), rotation);

  // Triggers become ghosts whatever their type, static or kinematic: a ghost collects its own
  // overlapping pairs, which triggerOverlaps reads after each step.
  if (desc.trigger) {
    auto ghost = std::make_unique<btPairCachingGhostObject>();
    ghost->setCollisionShape(r->shape->get());
    ghost->setWorldTransform(pose);
    ghost->setCollisionFlags(ghost->getCollisionFlags() |
                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Bullet's step refreshes the bounds of active objects only, since the forced refresh of all
    // of them is turned off; a trigger must therefore never go to sleep.
    ghost->setActivationState(DISABLE_DEACTIVATION);
    r->object = std::move(ghost);
  } else {
    // Built with mass 0 and no motion state, so the body's own transform is the one true pose. A
    // dynamic body gets its real mass in setupBody below.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, r->shape->get());
    info.m_startWorldTransform = pose;
    if (desc.type == BodyType::Dynamic) {
      info.m_friction = desc.body.friction;
      info.m_rollingFriction = desc.body.rollingFriction;
      info.m_spinningFriction = desc.body.rollingFriction;
      info.m_restitution = desc.body.restitution;
      info.m_linearDamping = desc.body.linearDamping;
      info.m_angularDamping = desc.body.angularDamping;
      info.m_linearSleepingThreshold = kSleepLinearSpeed;
      info.m_angularSleepingThreshold = kSleepAngularSpeed;
    } else {
      // Bullet multiplies the two sides' values; neutral here leaves the body's own.
      info.m_friction = 1;
      // A ball of restitution 0.4 on such a surface bounces with 0.4 * 1 = 0.4.
      info.m_restitution = 1;
      // Here zero is the neutral value: Bullet weighs each side's rolling friction by the other
      // side's friction and adds the two. A body with 0.05 gets 0.05 * 1 from its own side and
      // nothing from this one.
      info.m_rollingFriction = 0;
      info.m_spinningFriction = 0;
    }
    auto body = std::make_unique<btRigidBody>(info);
    // The flag tells Bullet that the pose comes from outside and that its velocity is to be worked
    // out from the movement. Staying awake keeps its bounds refreshed by the step.
    if (desc.type == BodyType::Kinematic) {
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
    }
    // Must be set before attach, since adding the body to the world is what gives it the world's
    // gravity.
    if (desc.type == BodyType::Dynamic && !desc.body.gravity)
      body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    w.setupBody(*r, *body);
    r->object = std::move(body);
  }
  // The filter and dispatcher reach the record through this pointer, and pairs can form as soon as
  // the object is attached, so it has to be in place first. Moving the unique_ptr into the slot
  // doesn't change the record's address.
  r->object->setUserPointer(r.get());
  s.record = std::move(r);
  w.attach(*s.record);
  ++w.liveCount;
  return s.record->handle;
}

// Leaves Bullet's world first, while the object still exists, and frees the slot last. The
// generation isn't touched here; addCollider advances it when the slot is reused.
void PhysicsWorld::removeCollider(ColliderHandle collider) {
  ColliderRecord* r = impl_->require(collider, "removeCollider");
  if (!r) return;
  if (r->enabled) impl_->detach(*r);
  impl_->tracker.forget(collider.slot);
  // Ignored pairs are kept by slot without the generation, so one left behind would apply to
  // whichever collider takes this slot next.
  impl_->filter.forget(collider);
  impl_->slots.at(collider.slot).record.reset();
  impl_->freeSlots.push_back(collider.slot);
  --impl_->liveCount;
}

bool PhysicsWorld::contains(ColliderHandle collider) const {
  return impl_->find(collider) != nullptr;
}

size_t PhysicsWorld::colliderCount() const {
  return impl_->liveCount;
}

// The position is the object's origin, not the shape's centre. A non-finite pose is refused whole,
// leaving the collider where it was.
void PhysicsWorld::setPose(ColliderHandle collider, Vec3 position, Quat rotation, Bounds bounds) {
  ColliderRecord* r = impl_->require(collider, "setPose");
  if (!r) return;
  if (!isFinite(position) || !isFinite(rotation)) {
    log::error("PhysicsWorld::setPose: position or rotation is not a number");
    return;
  }
  const Quat q = rotation.normalized();
  const btTransform pose = toBullet(position + r->shapeOffset(q), q);
  btRigidBody* body = r->rigidBody();
  if (body && r->type == BodyType::Dynamic) {
    // Also resets the pose Bullet interpolates from, so the jump isn't taken for motion. The body
    // keeps its velocity and is woken, because a sleeping one would hang at its new place until
    // something touched it.
    body->setCenterOfMassTransform(pose);
    body->activate(true);
  } else {
    // A kinematic body keeps its previous pose as the start of its motion for the next step.
    r->object->setWorldTransform(pose);
    if (r->type != BodyType::Kinematic) r->object->setInterpolationWorldTransform(pose);
  }
  // Bullet's step refreshes the bounds of every awake object; sleeping and static ones it skips.
  const bool stepRefreshes = bounds == Bounds::AtNextStep && r->object->isActive();
  // Until its bounds are refreshed, a query can miss the collider at its new place.
  // Bounds::AtNextStep accepts that to spare work for awake objects; a collider the step would
  // skip is refreshed at once either way. A disabled one has no bounds to update.
  if (r->enabled && !stepRefreshes) impl_->world.updateSingleAabb(r->object.get());
}

// Builds the new shape first, so a scale the shape can't take leaves the collider unchanged.
void PhysicsWorld::setScale(ColliderHandle collider, Vec3 scale) {
  ColliderRecord* r = impl_->require(collider, "setScale");
  if (!r) return;
  // Read before the record's scale changes: the offset taken off here must be the one the current
  // pose was made with.
  const Vec3 position = impl_->objectPosition(*r);
  const Quat rotation = this->rotation(collider);
  std::string problem;
  std::unique_ptr<BulletShape> next = r->shape->resized(scale, problem);
  if (!next) {
    log::error("PhysicsWorld::setScale: " + problem);
    return;
  }
  // Held to the end of the function so that the body never points at a freed shape while the new
  // one is put in and re-paired.
  std::unique_ptr<BulletShape> old = std::move(r->shape);
  r->shape = std::move(next);
  r->scale = scale;
  r->object->setCollisionShape(r->shape->get());
  if (btRigidBody* body = r->rigidBody()) impl_->setupBody(*r, *body);
  // The shape centre moves with the scale.
  setPose(collider, position, rotation);
  // Existing pairs hold contacts and algorithms made for the old shape; re-pairing throws them
  // away.
  impl_->repair(*r);
}

// The new shape is built at the scale the record already has. The centre and scale stay as they
// are, and the offset depends on nothing else about the shape, so the pose need not be set again
// as setScale does.
void PhysicsWorld::setShape(ColliderHandle collider, const ColliderShape& shape) {
  ColliderRecord* r = impl_->require(collider, "setShape");
  if (!r) return;
  // Keeps the rule addCollider enforces, so that a trigger or dynamic body can't become a mesh
  // later on.
  if (shape.kind == ShapeKind::Mesh && (r->trigger || r->type == BodyType::Dynamic)) {
    log::error("PhysicsWorld::setShape: a mesh can only be a solid static or kinematic collider");
    return;
  }
  std::string problem;
  std::unique_ptr<BulletShape> next = BulletShape::build(shape, r->scale, problem);
  if (!next) {
    log::error("PhysicsWorld::setShape: " + problem);
    return;
  }
  std::unique_ptr<BulletShape> old = std::move(r->shape);
  r->shape = std::move(next);
  r->object->setCollisionShape(r->shape->get());
  if (btRigidBody* body = r->rigidBody()) {
    impl_->setupBody(*r, *body);
    body->activate(true);
  }
  impl_->repair(*r);
}

void PhysicsWorld::setLayer(ColliderHandle collider, int layer) {
  ColliderRecord* r = impl_->require(collider, "setLayer");
  if (!r) return;
  if (!LayerMatrix::validLayer(layer)) {
    log::error(fmt::format("PhysicsWorld::setLayer: layer {} is outside 0..31", layer));
    return;
  }
  r->layer = layer;
  impl_->repair(*r);
}

// The handle, record and pose survive being disabled; only Bullet's world lets go of the object.
// Asking for the state it already has does nothing, which keeps an object from being added or
// removed twice.
void PhysicsWorld::setEnabled(ColliderHandle collider, bool enabled) {
  ColliderRecord* r = impl_->require(collider, "setEnabled");
  if (!r || r->enabled == enabled) return;
  r->enabled = enabled;
  if (enabled) {
    impl_->attach(*r);
    if (btRigidBody* body = r->rigidBody(); body && r->type == BodyType::Dynamic)
      body->activate(true);
  } else {
    impl_->detach(*r);
  }
}

// This and the getters that follow log an error for a stale handle and return a default value, so
// a caller that must tell the two apart asks contains first.
Vec3 PhysicsWorld::position(ColliderHandle collider) const {
  const ColliderRecord* r = impl_->require(collider, "position");
  return r ? impl_->objectPosition(*r) : Vec3{};
}

Quat PhysicsWorld::rotation(ColliderHandle collider) const {
  const ColliderRecord* r = impl_->require(collider, "rotation");
  return r ? fromBullet(r->object->getWorldTransform().getRotation()) : Quat{};
}

int PhysicsWorld::layer(ColliderHandle collider) const {
  const ColliderRecord* r = impl_->require(collider, "layer");
  return r ? r->layer : 0;
}

bool PhysicsWorld::isTrigger(ColliderHandle collider) const {
  const ColliderRecord* r = impl_->require(collider, "isTrigger");
  return r && r->trigger;
}

bool PhysicsWorld::isEnabled(ColliderHandle collider) const {
  const ColliderRecord* r = impl_->require(collider, "isEnabled");
  return r && r->enabled;
}

BodyType PhysicsWorld::bodyType(ColliderHandle collider) const {
  const ColliderRecord* r = impl_->require(collider, "bodyType");
  return r ? r->type : BodyType::Static;
}

void* PhysicsWorld::user(ColliderHandle collider) const {
  const ColliderRecord* r = impl_->require(collider, "user");
  return r ? r->user : nullptr;
}

uint64_t PhysicsWorld::userId(ColliderHandle collider) const {
  const ColliderRecord* r = impl_->require(collider, "userId");
  return r ? r->userId : 0;
}

// Applies in both directions, as the matrix is symmetric. The cost grows with the number of
// colliders on the two layers, since each is re-paired.
void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
  if (!impl_->filter.layers().set(a, b, collide)) {
    log::error(fmt::format("PhysicsWorld::setLayersCollide: layers {} and {} must be 0..31", a, b));
    return;
  }
  // Pairs Bullet already holds were made under the old rule.
  for (Impl::Slot& s : impl_->slots)
    if (s.record && (s.record->layer == a || s.record->layer == b)) impl_->repair(*s.record);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  return impl_->filter.layers().collides(a, b);
}

// Both handles are looked up before either is tested, so two stale ones give two error lines. A
// collider paired with itself is ignored.
void PhysicsWorld::ignoreCollision(ColliderHandle a, ColliderHandle b, bool ignore) {
  ColliderRecord* ra = impl_->require(a, "ignoreCollision");
  ColliderRecord* rb = impl_->require(b, "ignoreCollision");
  if (!ra || !rb || ra == rb) return;
  // Re-pairing and waking have a cost, so repeating a setting that already holds stops here.
  if (impl_->filter.ignored(a, b) == ignore) return;
  impl_->filter.setIgnored(a, b, ignore);
  // Re-pairing one side is enough, because removing its proxy drops the shared pair from both.
  impl_->repair(*ra);
  // A body asleep on a floor it now ignores would stay hanging there, as Bullet doesn't move
  // sleeping bodies.
  if (rb->type == BodyType::Dynamic) {
    if (btRigidBody* body = rb->rigidBody()) body->activate(true);
  }
  if (ra->type == BodyType::Dynamic) {
    if (btRigidBody* body = ra->rigidBody()) body->activate(true);
  }
}

bool PhysicsWorld::isIgnoringCollision(ColliderHandle a, ColliderHandle b) const {
  if (!impl_->require(a, "isIgnoringCollision") || !impl_->require(b, "isIgnoringCollision"))
    return false;
  return impl_->filter.ignored(a, b);
}

// Collects every collider along the ray, nearest first, where raycast keeps only one. An unusable
// ray gives an empty list.
std::vector<PhysicsHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 uint32_t layerMask, TriggerQuery triggers,
                                                 ColliderHandle skip) const {
  const auto ray = Impl::checkRay(origin, direction, maxDistance, "raycastAll");
  if (!ray) return {};
  const QueryFilter qf{layerMask, triggers == TriggerQuery::Include, skip};
  RayHitCollector collector(qf, ray->origin, ray->dir, ray->length, false);
  impl_->castRay(*ray, collector);
  return collector.takeSorted();
}

std::optional<PhysicsHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                uint32_t layerMask, TriggerQuery triggers,
                                                ColliderHandle skip) const {
  return impl_->nearestOnRay(origin, direction, maxDistance, layerMask, triggers, skip, "raycast");
}

// The difference serves as both direction and length: from (0, 0, 0) to (3, 0, 4) tests 5 m. Equal
// ends find nothing, and a line longer than kMaxQueryDistance is tested only up to that limit.
std::optional<PhysicsHit> PhysicsWorld::linecast(Vec3 from, Vec3 to, uint32_t layerMask,
                                                 TriggerQuery triggers, ColliderHandle skip) const {
  const Vec3 d = to - from;
  return impl_->nearestOnRay(from, d, d.length(), layerMask, triggers, skip, "linecast");
}

// Follows the same rules as checkRay for direction and distance, and needs a positive radius as
// well. The radius isn't part of the distance, which measures how far the sphere's centre travels.
std::optional<PhysicsHit> PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction,
                                                   float maxDistance, uint32_t layerMask,
                                                   TriggerQuery triggers,
                                                   ColliderHandle skip) const {
  if (!isFinite(origin) || !isFinite(direction) || std::isnan(maxDistance) ||
      !std::isfinite(radius) || radius <= 0) {
    log::error(fmt::format(
        "PhysicsWorld::sphereCast: needs finite numbers and a positive radius (radius {})",
        radius));
    return std::nullopt;
  }
  const float length = direction.length();
  if (length < 1e-8f || maxDistance <= 0) return std::nullopt;
  const Vec3 dir = direction / length;
  const float distance = std::min(maxDistance, kMaxQueryDistance);
  btSphereShape sphere(radius);
  const QueryFilter qf{layerMask, triggers == TriggerQuery::Include, skip};
  const SweepAccept acceptAll;
  SweepHitCollector collector(qf, dir, distance, acceptAll);
  impl_->world.convexSweepTest(&sphere, toBullet(origin, Quat{}),
                               toBullet(origin + dir * distance, Quat{}), collector, 0);
  return collector.take();
}

std::vector<ColliderHandle> PhysicsWorld::overlapSphere(Vec3 center, float radius,
                                                        uint32_t layerMask, TriggerQuery triggers,
                                                        ColliderHandle skip) const {
  if (!isFinite(center) || !std::isfinite(radius) || radius <= 0) {
    log::error(fmt::format(
        "PhysicsWorld::overlapSphere: needs a finite centre and a positive radius (radius {})",
        radius));
    return {};
  }
  btSphereShape sphere(radius);
  // The probe is never added to the world, so it can live on the stack and no other query or step
  // sees it.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(toBullet(center, Quat{}));
  const QueryFilter qf{layerMask, triggers == TriggerQuery::Include, skip};
  ContactCollector collector(qf, &probe);
  impl_->world.contactTest(&probe, collector);
  std::vector<ColliderHandle> found;
  for (const auto& o : collector.overlaps()) found.push_back(o.collider);
  // Bullet reports overlaps in whatever order it comes to them; sorting by slot makes the result
  // repeatable.
  std::sort(found.begin(), found.end(),
            [](ColliderHandle a, ColliderHandle b) { return a.slot < b.slot; });
  return found;
}

// Tests how far the collider's own shape could go, without moving it. Both ends are object
// origins, and the shape keeps its current rotation all the way. Passing the record and the
// collision filter to the query lets layers and ignored pairs count as they would for the collider
// itself; triggers are left out.
std::optional<PhysicsHit> PhysicsWorld::sweepCollider(ColliderHandle collider, Vec3 from, Vec3 to,
                                                      uint32_t layerMask,
                                                      const SweepAccept& accept) const {
  const ColliderRecord* r = impl_->require(collider, "sweepCollider");
  if (!r) return std::nullopt;
  // Bullet can sweep only convex shapes, and the cast further down relies on this check.
  if (!r->shape->convex()) {
    log::error("PhysicsWorld::sweepCollider: a mesh collider cannot be swept");
    return std::nullopt;
  }
  if (!isFinite(from) || !isFinite(to)) {
    log::error("PhysicsWorld::sweepCollider: from or to is not a number");
    return std::nullopt;
  }
  const Vec3 motion = to - from;
  const float length = motion.length();
  if (length < 1e-7f) return std::nullopt;
  const Quat q = fromBullet(r->object->getWorldTransform().getRotation());
  // Added to both ends, which moves the path to the shape's centre but leaves its direction and
  // length alone, so the hit distance holds for the object's origin too.
  const Vec3 offset = r->shapeOffset(q);
  const QueryFilter qf{layerMask, false, {}, r, &impl_->filter};
  SweepHitCollector collector(qf, motion / length, length, accept);
  impl_->world.convexSweepTest(static_cast<const btConvexShape*>(r->shape->get()),
                               toBullet(from + offset, q), toBullet(to + offset, q), collector, 0);
  return collector.take();
}

// Works out the push that would free the collider from what it overlaps, and leaves applying it to
// the caller. With no overlap, or a stale handle, the push is zero.
Vec3 PhysicsWorld::separation(ColliderHandle collider, uint32_t layerMask) const {
  ColliderRecord* r = impl_->require(collider, "separation");
  if (!r) return {};
  const QueryFilter qf{layerMask, false, {}, r, &impl_->filter};
  ContactCollector collector(qf, r->object.get());
  impl_->world.contactTest(r->object.get(), collector);
  // Two floor tiles under the same capsule each ask for the same push; summing them would
  // double it. Take the strongest push each way along each axis instead.
  Vec3 most, least;
  for (const auto& o : collector.overlaps()) {
    most = {std::max(most.x, o.push.x), std::max(most.y, o.push.y), std::max(most.z, o.push.z)};
    least = {std::min(least.x, o.push.x), std::min(least.y, o.push.y), std::min(least.z, o.push.z)};
  }
  // Pushes of 0.02 and 0.03 up and one of -0.1 along x give (-0.1, 0.03, 0). Opposite pushes on
  // one axis partly cancel: 0.1 and -0.04 leave 0.06.
  return most + least;
}

const std::vector<TriggerEvent>& PhysicsWorld::step(float dt) {
  Impl& w = *impl_;
  // Cleared before the time step is checked, so a refused step returns an empty list and not the
  // events of the last one.
  w.events.clear();
  if (!std::isfinite(dt) || dt <= 0) {
    log::error(fmt::format("PhysicsWorld::step: time step {} must be positive", dt));
    return w.events;
  }
  // With 0 as the substep limit Bullet takes exactly one step of dt and saves up no leftover time,
  // so keeping the step length steady is up to the caller.
  w.world.stepSimulation(dt, 0, dt);
  // Dynamic bodies moved after Bullet's own overlap pass; triggers must see where they ended.
  // Nothing else moves during a step.
  for (btRigidBody* body : w.dynamicBodies) w.world.updateSingleAabb(body);
  // Has to follow the bounds updates and precede triggerOverlaps, which reads the ghosts' pairs
  // that this call brings up to date.
  w.world.computeOverlappingPairs();
  // Only changes become events: a collider that stays inside a trigger is reported when it enters
  // and again when it leaves, not at each step between.
  for (const TriggerTracker::Change& c : w.tracker.update(w.triggerOverlaps())) {
    const PhysicsHit trigger = w.eventSide(c.trigger), other = w.eventSide(c.other);
    TriggerEvent e;
    e.kind = c.entered ? TriggerEvent::Kind::Enter : TriggerEvent::Kind::Exit;
    e.trigger = trigger.collider;
    e.triggerUser = trigger.user;
    e.triggerUserId = trigger.userId;
    e.other = other.collider;
    e.otherUser = other.user;
    e.otherUserId = other.userId;
    w.events.push_back(e);
  }
  return w.events;
}

const std::vector<TriggerEvent>& PhysicsWorld::triggerEvents() const {
  return impl_->events;
}

// Setting the world's gravity covers bodies added or enabled later. The walk below goes over the
// slots rather than dynamicBodies, so disabled bodies are updated too, and those that opted out of
// gravity are passed over.
void PhysicsWorld::setGravity(Vec3 gravity) {
  if (!isFinite(gravity)) {
    log::error("PhysicsWorld::setGravity: gravity is not a number");
    return;
  }
  impl_->gravity = gravity;
  impl_->world.setGravity(toBullet(gravity));
  // Bullet only updates awake bodies; a sleeping one would keep the old pull.
  for (Impl::Slot& s : impl_->slots) {
    ColliderRecord* r = s.record.get();
    if (!r || r->type != BodyType::Dynamic || !r->body.gravity) continue;
    if (btRigidBody* body = r->rigidBody()) {
      body->setGravity(toBullet(gravity));
      body->activate(true);
    }
  }
}

Vec3 PhysicsWorld::gravity() const {
  return impl_->gravity;
}

// Changes the velocity by impulse over mass, with no spin: 10 N s on a 5 kg body adds 2 m/s. The
// body is woken first, as Bullet would not move it while it sleeps.
void PhysicsWorld::applyImpulse(ColliderHandle body, Vec3 impulse) {
  btRigidBody* b = impl_->requireDynamic(body, "applyImpulse");
  if (!b) return;
  if (!isFinite(impulse)) {
    log::error("PhysicsWorld::applyImpulse: impulse is not a number");
    return;
  }
  b->activate(true);
  b->applyCentralImpulse(toBullet(impulse));
}

// Replaces the current velocity, where applyImpulse adds to it. The spin is left as it was.
void PhysicsWorld::setVelocity(ColliderHandle body, Vec3 velocity) {
  btRigidBody* b = impl_->requireDynamic(body, "setVelocity");
  if (!b) return;
  if (!isFinite(velocity)) {
    log::error("PhysicsWorld::setVelocity: velocity is not a number");
    return;
  }
  b->activate(true);
  b->setLinearVelocity(toBullet(velocity));
}

void PhysicsWorld::setAngularVelocity(ColliderHandle body, Vec3 radiansPerSecond) {
  btRigidBody* b = impl_->requireDynamic(body, "setAngularVelocity");
  if (!b) return;
  if (!isFinite(radiansPerSecond)) {
    log::error("PhysicsWorld::setAngularVelocity: angular velocity is not a number");
    return;
  }
  b->activate(true);
  b->setAngularVelocity(toBullet(radiansPerSecond));
}

// Unlike the setters this accepts any kind of collider. A trigger has no rigid body and reads as
// zero without an error.
Vec3 PhysicsWorld::velocity(ColliderHandle body) const {
  const ColliderRecord* r = impl_->require(body, "velocity");
  const btRigidBody* b = r ? r->rigidBody() : nullptr;
  return b ? fromBullet(b->getLinearVelocity()) : Vec3{};
}

Vec3 PhysicsWorld::angularVelocity(ColliderHandle body) const {
  const ColliderRecord* r = impl_->require(body, "angularVelocity");
  const btRigidBody* b = r ? r->rigidBody() : nullptr;
  return b ? fromBullet(b->getAngularVelocity()) : Vec3{};
}

// A dynamic body counts as resting only once Bullet has put it to sleep, so one that has just
// stopped still gives false. Static and kinematic colliders and triggers always rest; a stale
// handle doesn't.
bool PhysicsWorld::isResting(ColliderHandle body) const {
  const ColliderRecord* r = impl_->require(body, "isResting");
  if (!r) return false;
  if (r->type != BodyType::Dynamic) return true;
  const btRigidBody* b = r->rigidBody();
  return b && b->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace outpost
