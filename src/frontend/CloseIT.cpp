/*
 * Close deactivates the whole owning object; describe registers it under the name "Close".
 */
#include "frontend/CloseIT.h"

#include "platform/engine/core/SceneObject.h"

namespace outpost {

OUTPOST_COMPONENT(CloseIT);

void CloseIT::describe(TypeBuilder<CloseIT>& t) {
  t.method("Close", &CloseIT::Close);
}

void CloseIT::Close() {
  object().setActive(false);
}

}  // namespace outpost
