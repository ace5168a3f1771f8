// The per-collider half of a world ray test: Bullet's exact test of each collider whose bounds
// the ray crosses, boxes by Bullet's ray-box slab test in the box's own frame.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace outpost {

// Bullet's world ray test takes every convex shape, boxes too, by a general convex cast that
// closes in on the surface step by step, about three times the work of a first-hit ray among boxes
// and a hit within its tolerance beside a face grazed; a box's faces are planes the slab test
// meets at once.
class RayTester : public btBroadphaseRayCallback {
 public:
  RayTester(const btVector3& from, const btVector3& to,
            btCollisionWorld::RayResultCallback& result);

  bool process(const btBroadphaseProxy* proxy) override;

 private:
  void testBox(const btCollisionObject& object, const btBoxShape& box);

  btVector3 from_, to_;
  btTransform fromPose_, toPose_;
  btCollisionWorld::RayResultCallback& result_;
};

}  // namespace outpost
