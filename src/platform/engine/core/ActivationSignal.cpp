/*
 * Fires onActivated whenever the component is enabled, and registers the event so scene files can
 * wire listeners.
 */
#include "platform/engine/core/ActivationSignal.h"

namespace outpost {

void ActivationSignal::onEnabled() {
  onActivated.fire();
}

void ActivationSignal::describe(TypeBuilder<ActivationSignal>& t) {
  t.field("onActivated", &ActivationSignal::onActivated);
}

OUTPOST_COMPONENT(ActivationSignal);

}  // namespace outpost
