/*
 * Registers a listener's fields under the names used to read it from scene data.
 */
#include "platform/kit/KitListener.h"

#include "platform/engine/core/SceneObject.h"

namespace outpost {

void KitListener::describe(RecordBuilder<KitListener>& r) {
  r.field("target", &KitListener::target)
      .field("component", &KitListener::component)
      .field("method", &KitListener::method)
      .field("argument", &KitListener::argument);
}

OUTPOST_RECORD(KitListener);

}  // namespace outpost
