#include "platform/engine/physics/RayTester.h"

#include <LinearMath/btAabbUtil2.h>

namespace outpost {

RayTester::RayTester(const btVector3& from, const btVector3& to,
                     btCollisionWorld::RayResultCallback& result)
    : from_(from), to_(to), result_(result) {
  fromPose_.setIdentity();
  fromPose_.setOrigin(from);
  toPose_.setIdentity();
  toPose_.setOrigin(to);
  // As Bullet's own world ray test prepares the tree walk.
  btVector3 dir = to - from;
  dir.normalize();
  for (int i = 0; i < 3; ++i) {
    m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
    m_signs[i] = m_rayDirectionInverse[i] < 0;
  }
  m_lambda_max = dir.dot(to - from);
}

bool RayTester::process(const btBroadphaseProxy* proxy) {
  if (result_.m_closestHitFraction == btScalar(0)) return false;
  auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
  if (!result_.needsCollision(object->getBroadphaseHandle())) return true;
  const btCollisionShape* shape = object->getCollisionShape();
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    testBox(*object, *static_cast<const btBoxShape*>(shape));
  } else {
    btCollisionWorld::rayTestSingle(fromPose_, toPose_, object, shape, object->getWorldTransform(),
                                    result_);
  }
  return true;
}

void RayTester::testBox(const btCollisionObject& object, const btBoxShape& box) {
  const btTransform& pose = object.getWorldTransform();
  const btTransform toBox = pose.inverse();
  const btVector3 half = box.getHalfExtentsWithMargin();
  btScalar fraction = result_.m_closestHitFraction;
  btVector3 normal(0, 0, 0);
  if (!btRayAabb(toBox * from_, toBox * to_, -half, half, fraction, normal)) return;
  // A ray that starts inside the box meets no face of it on the way in.
  if (normal.isZero() || fraction >= result_.m_closestHitFraction) return;
  // The slab test gives the normal along the ray; a hit's normal faces back along it.
  btCollisionWorld::LocalRayResult hit(&object, nullptr, pose.getBasis() * -normal, fraction);
  result_.addSingleResult(hit, true);
}

}  // namespace outpost
