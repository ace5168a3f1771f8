/*
 * Answers whether two colliders may meet, from their types, the layer matrix and a set of ignored
 * pairs. Bullet's broadphase proxies are turned into records and given to interact(), which
 * applies the type and trigger rules and leaves layers and ignored pairs to blocks(). Pairs are
 * keyed by slot without the generation, so forget() has to run before a slot is reused, or the
 * newcomer inherits the old pairs.
 */
#include "platform/engine/physics/CollisionFilter.h"

#include <algorithm>
#include <iterator>

#include "platform/engine/physics/ColliderRecord.h"

namespace outpost {

uint64_t CollisionFilter::pairKey(ColliderHandle a, ColliderHandle b) {
  // Sorting the slots gives both argument orders one key: 7 and 3 become 0x0000000300000007 either
  // way.
  const uint32_t lo = std::min(a.slot, b.slot), hi = std::max(a.slot, b.slot);
  return (uint64_t{lo} << 32) | hi;
}

void CollisionFilter::setIgnored(ColliderHandle a, ColliderHandle b, bool ignored) {
  if (ignored)
    ignored_.insert(pairKey(a, b));
  else
    ignored_.erase(pairKey(a, b));
}

bool CollisionFilter::ignored(ColliderHandle a, ColliderHandle b) const {
  return !ignored_.empty() && ignored_.contains(pairKey(a, b));
}

void CollisionFilter::forget(ColliderHandle collider) {
  // The slot may sit in either half of a key, so the whole set is walked.
  std::erase_if(ignored_, [slot = uint64_t{collider.slot}](uint64_t key) {
    return (key >> 32) == slot || (key & 0xFFFFFFFFu) == slot;
  });
}

bool CollisionFilter::interact(const ColliderRecord& a, const ColliderRecord& b) const {
  if (&a == &b || !a.enabled || !b.enabled) return false;
  if (a.trigger && b.trigger) return false;
  // Triggers are settled before the test for a dynamic body, so a kinematic collider can enter a
  // static trigger.
  if (a.trigger) return b.type != BodyType::Static && blocks(a, b);
  if (b.trigger) return a.type != BodyType::Static && blocks(a, b);
  if (a.type != BodyType::Dynamic && b.type != BodyType::Dynamic) return false;
  return blocks(a, b);
}

bool CollisionFilter::blocks(const ColliderRecord& mover, const ColliderRecord& other) const {
  return &mover != &other && layers_.collides(mover.layer, other.layer) &&
         !ignored(mover.handle, other.handle);
}

bool CollisionFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  const auto* ra = ColliderRecord::of(static_cast<const btCollisionObject*>(a->m_clientObject));
  const auto* rb = ColliderRecord::of(static_cast<const btCollisionObject*>(b->m_clientObject));
  return ra && rb && interact(*ra, *rb);
}

}  // namespace outpost
