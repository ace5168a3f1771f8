/*
 * Turns the mark toward the player each frame and lifts it along its own up axis until the timed
 * destroy removes it.
 */
#include "modes/HeadShot.h"

#include "platform/engine/core/Node.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"

namespace outpost {

void HeadShot::onStart() {
  plyer = world().findWithTag("Player");
  world().destroyAfter(object(), kLifetime);
}

void HeadShot::onFrame() {
  // Turning comes first, so the step below follows the up axis of the new facing.
  if (plyer) node().lookAt(plyer->node().position());
  node().translateLocal(Vec3{0, 1, 0} * (world().time().dt * float(speed)));
}

void HeadShot::describe(TypeBuilder<HeadShot>& t) {
  t.readOnly("plyer", &HeadShot::plyer).field("speed", &HeadShot::speed);
}

OUTPOST_COMPONENT(HeadShot);

}  // namespace outpost
