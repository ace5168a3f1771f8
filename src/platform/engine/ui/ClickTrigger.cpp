/*
 * Holds just ClickTrigger's component macro; EventSystem::clickTarget fires its onClicked.
 */
#include "platform/engine/ui/ClickTrigger.h"

namespace outpost {

OUTPOST_COMPONENT(ClickTrigger);

}  // namespace outpost
