/*
 * Turns each hit Bullet reports into a PhysicsHit and answers with the fraction that bounds the
 * rest of the search. In nearest-only mode that bound shrinks with each accepted hit and nearest_
 * holds the result. Otherwise the bound stays put and hits_ gathers one entry per collider, put in
 * order only when taken.
 */
#include "platform/engine/physics/RayHitCollector.h"

#include <algorithm>

#include "platform/engine/physics/BulletConvert.h"

namespace outpost {

RayHitCollector::RayHitCollector(const QueryFilter& filter, Vec3 origin, Vec3 direction,
                                 float length, bool nearestOnly)
    : filter_(filter),
      origin_(origin),
      direction_(direction),
      length_(length),
      nearestOnly_(nearestOnly) {}

btScalar RayHitCollector::addSingleResult(btCollisionWorld::LocalRayResult& result,
                                          bool normalInWorldSpace) {
  const ColliderRecord* r = filter_.accept(result.m_collisionObject);
  // A refused collider leaves the bound as it was, so it cannot hide what lies behind it.
  if (!r) return m_closestHitFraction;
  const float fraction = result.m_hitFraction;
  const btVector3 n =
      normalInWorldSpace
          ? result.m_hitNormalLocal
          : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
  PhysicsHit hit;
  hit.collider = r->handle;
  hit.user = r->user;
  hit.userId = r->userId;
  // With a length_ of 50, a fraction of 0.2 gives a distance of 10; the point below matches it
  // only if direction_ has unit length.
  hit.distance = fraction * length_;
  hit.point = origin_ + direction_ * hit.distance;
  hit.normal = fromBullet(n).normalized();

  m_collisionObject = result.m_collisionObject;
  if (nearestOnly_) {
    // Bullet only asks for hits nearer than the fraction returned here.
    nearest_ = hit;
    m_closestHitFraction = fraction;
    return fraction;
  }
  // A ray through a mesh crosses several triangles; each collider counts once, at its nearest.
  auto same = std::find_if(hits_.begin(), hits_.end(),
                           [&](const PhysicsHit& h) { return h.collider == hit.collider; });
  if (same == hits_.end())
    hits_.push_back(hit);
  else if (hit.distance < same->distance)
    *same = hit;
  return m_closestHitFraction;
}

std::vector<PhysicsHit> RayHitCollector::takeSorted() {
  // Stable, so hits at equal distance keep the order they were reported in.
  if (hits_.size() > 1)
    std::stable_sort(hits_.begin(), hits_.end(), [](const PhysicsHit& a, const PhysicsHit& b) {
      return a.distance < b.distance;
    });
  return std::move(hits_);
}

}  // namespace outpost
