#include "platform/engine/physics/QueryTreeBroadphase.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace outpost {

namespace {

// Metres a moving collider's box in the tree reaches past its own, so that a soldier walking a
// step does not have to be taken out and put back every frame (Bullet's own tree margin).
constexpr btScalar kMovingMargin = 0.05f;
// The staying tree is rebuilt balanced once this share of it has come or gone since the last
// time; insertions one by one leave it deeper than it need be.
constexpr int kRebalanceShare = 10;

bool sameBox(const btDbvtVolume& v, const btVector3& lo, const btVector3& hi) {
  const btVector3 &a = v.Mins(), &b = v.Maxs();
  return a.x() == lo.x() && a.y() == lo.y() && a.z() == lo.z() && b.x() == hi.x() &&
         b.y() == hi.y() && b.z() == hi.z();
}

struct LeafReporter : btDbvt::ICollide {
  explicit LeafReporter(btBroadphaseAabbCallback& callback) : callback(callback) {}
  void Process(const btDbvtNode* leaf) override {
    callback.process(static_cast<btBroadphaseProxy*>(leaf->data));
  }
  btBroadphaseAabbCallback& callback;
};

}  // namespace

QueryTreeBroadphase::QueryTreeBroadphase(const btVector3& worldMin, const btVector3& worldMax,
                                         unsigned maxHandles)
    : bt32BitAxisSweep3(worldMin, worldMax, maxHandles, nullptr,
                        /*disableRaycastAccelerator=*/true) {}

QueryTreeBroadphase::Leaf& QueryTreeBroadphase::leafOf(const btBroadphaseProxy* proxy) {
  const auto id = static_cast<std::size_t>(proxy->getUid());
  if (id >= leaves_.size()) leaves_.resize(id + 1);
  return leaves_.at(id);
}

btBroadphaseProxy* QueryTreeBroadphase::createProxy(const btVector3& aabbMin,
                                                    const btVector3& aabbMax, int shapeType,
                                                    void* userPtr, int collisionFilterGroup,
                                                    int collisionFilterMask,
                                                    btDispatcher* dispatcher) {
  btBroadphaseProxy* proxy = bt32BitAxisSweep3::createProxy(
      aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher);
  if (!proxy) return proxy;
  const auto* object = static_cast<const btCollisionObject*>(userPtr);
  Leaf& leaf = leafOf(proxy);
  leaf.staying = object && object->isStaticObject();
  const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  leaf.node = (leaf.staying ? staying_ : moving_).insert(volume, proxy);
  if (leaf.staying) ++stayingChanges_;
  return proxy;
}

void QueryTreeBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  Leaf& leaf = leafOf(proxy);
  if (leaf.node) {
    (leaf.staying ? staying_ : moving_).remove(leaf.node);
    if (leaf.staying) ++stayingChanges_;
  }
  leaf = {};
  bt32BitAxisSweep3::destroyProxy(proxy, dispatcher);
}

void QueryTreeBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin,
                                  const btVector3& aabbMax, btDispatcher* dispatcher) {
  bt32BitAxisSweep3::setAabb(proxy, aabbMin, aabbMax, dispatcher);
  Leaf& leaf = leafOf(proxy);
  if (!leaf.node) return;
  btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  if (leaf.staying) {
    // Triggers are refreshed every step whether they moved or not.
    if (sameBox(leaf.node->volume, aabbMin, aabbMax)) return;
    // One that was put somewhere else may well move again: it joins those that move.
    staying_.remove(leaf.node);
    ++stayingChanges_;
    leaf.staying = false;
    volume.Expand(btVector3(kMovingMargin, kMovingMargin, kMovingMargin));
    leaf.node = moving_.insert(volume, proxy);
    return;
  }
  moving_.update(leaf.node, volume, kMovingMargin);
}

void QueryTreeBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  bt32BitAxisSweep3::calculateOverlappingPairs(dispatcher);
  moving_.optimizeIncremental(1);
  rebalanceStaying();
}

void QueryTreeBroadphase::rebalanceStaying() {
  if (stayingChanges_ == 0 || stayingChanges_ * kRebalanceShare < staying_.m_leaves) return;
  staying_.optimizeTopDown();
  stayingChanges_ = 0;
}

void QueryTreeBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                                  btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                                  const btVector3& aabbMax) {
  rebalanceStaying();
  LeafReporter report(callback);
  for (const btDbvt* tree : {&staying_, &moving_})
    tree->rayTestInternal(tree->m_root, rayFrom, rayTo, callback.m_rayDirectionInverse,
                          callback.m_signs, callback.m_lambda_max, aabbMin, aabbMax, stack_,
                          report);
}

void QueryTreeBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                   btBroadphaseAabbCallback& callback) {
  rebalanceStaying();
  LeafReporter report(callback);
  const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  for (const btDbvt* tree : {&staying_, &moving_})
    tree->collideTVNoStackAlloc(tree->m_root, volume, stack_, report);
}

}  // namespace outpost
