// Keeps the nearest hit of one Bullet convex sweep that the query accepts. Contacts that the
// motion moves away from are skipped, so a shape resting against a wall can still leave it.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <functional>
#include <optional>

#include "platform/engine/physics/PhysicsHit.h"
#include "platform/engine/physics/QueryFilter.h"

namespace outpost {

class SweepHitCollector : public btCollisionWorld::ConvexResultCallback {
 public:
  using Accept = std::function<bool(const PhysicsHit&)>;

  SweepHitCollector(const QueryFilter& filter, Vec3 direction, float length, const Accept& accept);

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.accept(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorldSpace) override;

  std::optional<PhysicsHit> take() { return std::move(best_); }

 private:
  const QueryFilter& filter_;
  Vec3 direction_;
  float length_;
  const Accept& accept_;
  std::optional<PhysicsHit> best_;
};

}  // namespace outpost
