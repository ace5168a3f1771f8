// Bullet's sorted-bounds pair search, with the world's ray, sweep and box queries answered from
// two of Bullet's bounding-volume trees: one of the colliders that stay put, kept balanced, and
// one of those that move, kept in shape a little every step.
#pragma once

#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <vector>

namespace outpost {

class QueryTreeBroadphase : public bt32BitAxisSweep3 {
 public:
  QueryTreeBroadphase(const btVector3& worldMin, const btVector3& worldMax, unsigned maxHandles);

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                 void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                 btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;

  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin = btVector3(0, 0, 0),
               const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                btBroadphaseAabbCallback& callback) override;

 private:
  struct Leaf {
    btDbvtNode* node = nullptr;
    bool staying = false;
  };
  Leaf& leafOf(const btBroadphaseProxy* proxy);
  void rebalanceStaying();

  btDbvt staying_, moving_;
  std::vector<Leaf> leaves_;  // by the pair search's handle number
  int stayingChanges_ = 0;    // insertions and removals since the staying tree was last balanced
  btAlignedObjectArray<const btDbvtNode*> stack_;
};

}  // namespace outpost
