// Gathers what one shape overlaps in a Bullet contact test: each collider once, with the push
// that would move the shape out of it.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

#include "platform/engine/physics/QueryFilter.h"

namespace outpost {

class ContactCollector : public btCollisionWorld::ContactResultCallback {
 public:
  struct Overlap {
    ColliderHandle collider;
    Vec3 push;  ///< Moves the tested shape out of this collider, metres.
  };

  ContactCollector(const QueryFilter& filter, const btCollisionObject* tested);

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.accept(proxy); }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int partA,
                           int indexA, const btCollisionObjectWrapper* b, int partB,
                           int indexB) override;

  const std::vector<Overlap>& overlaps() const { return overlaps_; }

 private:
  const QueryFilter& filter_;
  const btCollisionObject* tested_;
  std::vector<Overlap> overlaps_;
};

}  // namespace outpost
