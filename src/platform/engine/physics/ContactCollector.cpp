/*
 * Reduces the contact points of a Bullet contact test to one push per overlapped collider. Bullet
 * calls addSingleResult() for each point, and points on colliders the filter accepts are merged by
 * handle.
 */
#include "platform/engine/physics/ContactCollector.h"

#include <algorithm>

#include "platform/engine/physics/BulletConvert.h"

namespace outpost {

// Only a reference and a pointer are kept, so the filter and the tested object must outlive the
// collector.
ContactCollector::ContactCollector(const QueryFilter& filter, const btCollisionObject* tested)
    : filter_(filter), tested_(tested) {}

btScalar ContactCollector::addSingleResult(btManifoldPoint& point,
                                           const btCollisionObjectWrapper* a, int, int,
                                           const btCollisionObjectWrapper* b, int, int) {
  // Bullet also reports points that are near but apart.
  if (point.getDistance() > 0) return 0;
  const bool testedIsA = a->getCollisionObject() == tested_;
  const btCollisionObject* other = testedIsA ? b->getCollisionObject() : a->getCollisionObject();
  const ColliderRecord* r = filter_.accept(other);
  if (!r) return 0;
  // The normal points from B towards A.
  const float depth = -point.getDistance();
  // With depth 0.2 and normal (0, 1, 0), the push is (0, 0.2, 0) when the tested shape is A and
  // (0, -0.2, 0) when it is B.
  const Vec3 push = fromBullet(point.m_normalWorldOnB) * (testedIsA ? depth : -depth);
  // The deepest point wins and pushes are not summed: depths 0.1 and 0.3 on one collider leave
  // 0.3.
  auto same = std::find_if(overlaps_.begin(), overlaps_.end(),
                           [&](const Overlap& o) { return o.collider == r->handle; });
  if (same == overlaps_.end())
    overlaps_.push_back({r->handle, push});
  else if (push.lengthSquared() > same->push.lengthSquared())
    same->push = push;
  return 0;
}

}  // namespace outpost
