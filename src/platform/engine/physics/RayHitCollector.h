// Gathers the hits of one Bullet ray test: the nearest point of each collider, or only the nearest
// collider, in world units.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <optional>
#include <vector>

#include "platform/engine/physics/PhysicsHit.h"
#include "platform/engine/physics/QueryFilter.h"

namespace outpost {

class RayHitCollector : public btCollisionWorld::RayResultCallback {
 public:
  RayHitCollector(const QueryFilter& filter, Vec3 origin, Vec3 direction, float length,
                  bool nearestOnly);

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.accept(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override;

  // Nearest first; Bullet reports them in no particular order.
  std::vector<PhysicsHit> takeSorted();
  // The one hit a nearest-only collector keeps.
  std::optional<PhysicsHit> takeNearest() { return std::move(nearest_); }

 private:
  const QueryFilter& filter_;
  Vec3 origin_, direction_;
  float length_;
  bool nearestOnly_;
  std::vector<PhysicsHit> hits_;
  std::optional<PhysicsHit> nearest_;
};

}  // namespace outpost
