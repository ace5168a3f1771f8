// Bullet's dynamics world without speculative contacts. Those slow a fast body down before it
// touches, so a grenade thrown at a wall lost most of its bounce; continuous collision still
// stops fast bodies at the first thing in their way, and the real contact a step later bounces.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace outpost {

class BulletDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }
};

}  // namespace outpost
