/*
 * Reduces the contacts of one convex sweep to the nearest one that passes the filter, faces the
 * motion and satisfies the optional accept callback. A rejected contact returns the old fraction,
 * so the sweep goes on looking behind it; a kept one shortens the sweep.
 */
#include "platform/engine/physics/SweepHitCollector.h"

#include "platform/engine/physics/BulletConvert.h"

namespace outpost {

namespace {
// Normals within this cosine of the motion's perpendicular count as sliding past, not into.
constexpr float kApproachCos = 1e-3f;
}  // namespace

// The filter and the accept function are held by reference, so both must outlive the sweep.
SweepHitCollector::SweepHitCollector(const QueryFilter& filter, Vec3 direction, float length,
                                     const Accept& accept)
    : filter_(filter), direction_(direction), length_(length), accept_(accept) {}

btScalar SweepHitCollector::addSingleResult(btCollisionWorld::LocalConvexResult& result,
                                            bool normalInWorldSpace) {
  const ColliderRecord* r = filter_.accept(result.m_hitCollisionObject);
  if (!r) return m_closestHitFraction;
  const btVector3 n =
      normalInWorldSpace
          ? result.m_hitNormalLocal
          : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
  PhysicsHit hit;
  hit.collider = r->handle;
  hit.user = r->user;
  hit.userId = r->userId;
  hit.normal = fromBullet(n).normalized();
  hit.point = fromBullet(result.m_hitPointLocal);
  hit.distance = result.m_hitFraction * length_;
  // Running head-on into a surface gives -1, sliding along it 0 and leaving it a positive value;
  // anything above -0.001 is skipped.
  if (dot(hit.normal, direction_) > -kApproachCos) return m_closestHitFraction;
  if (accept_ && !accept_(hit)) return m_closestHitFraction;
  if (best_ && best_->distance <= hit.distance) return m_closestHitFraction;
  best_ = hit;
  m_closestHitFraction = result.m_hitFraction;
  return result.m_hitFraction;
}

}  // namespace outpost
