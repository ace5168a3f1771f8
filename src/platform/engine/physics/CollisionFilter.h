// Decides which colliders interact: the layer matrix, ignored pairs, and what each kind of
// collider needs. Bullet asks it before pairing two colliders.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <unordered_set>

#include "platform/engine/physics/ColliderHandle.h"
#include "platform/engine/physics/LayerMatrix.h"

namespace outpost {

struct ColliderRecord;

class CollisionFilter : public btOverlapFilterCallback {
 public:
  LayerMatrix& layers() { return layers_; }
  const LayerMatrix& layers() const { return layers_; }

  void setIgnored(ColliderHandle a, ColliderHandle b, bool ignored);
  bool ignored(ColliderHandle a, ColliderHandle b) const;
  // Drops every ignored pair that names this collider.
  void forget(ColliderHandle collider);

  // Whether the simulation pairs the two: contacts for bodies, entries for triggers. Static
  // and kinematic colliders never need each other; triggers see only moving colliders.
  bool interact(const ColliderRecord& a, const ColliderRecord& b) const;
  // Whether `other` can stop `mover` when the mover sweeps its own shape.
  bool blocks(const ColliderRecord& mover, const ColliderRecord& other) const;

  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

 private:
  static uint64_t pairKey(ColliderHandle a, ColliderHandle b);
  LayerMatrix layers_;
  std::unordered_set<uint64_t> ignored_;  ///< Slot pairs, smaller slot in the high half.
};

}  // namespace outpost
