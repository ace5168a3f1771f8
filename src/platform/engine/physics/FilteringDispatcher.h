// Bullet's collision dispatcher, asking the CollisionFilter before each contact, so that a
// change to layers or ignored pairs holds even for pairs Bullet had already found.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "platform/engine/physics/ColliderRecord.h"
#include "platform/engine/physics/CollisionFilter.h"

namespace outpost {

class FilteringDispatcher : public btCollisionDispatcher {
 public:
  FilteringDispatcher(btCollisionConfiguration* config, const CollisionFilter& filter)
      : btCollisionDispatcher(config), filter_(filter) {}

  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (!btCollisionDispatcher::needsCollision(a, b)) return false;
    const ColliderRecord* ra = ColliderRecord::of(a);
    const ColliderRecord* rb = ColliderRecord::of(b);
    return !ra || !rb || filter_.interact(*ra, *rb);
  }

 private:
  const CollisionFilter& filter_;
};

}  // namespace outpost
