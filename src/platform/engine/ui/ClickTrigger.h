// Tells its listeners about pointer clicks that land on its object or anything below it.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/ui/PointerEvent.h"
#include "platform/engine/ui/UiEvent.h"

namespace outpost {

class ClickTrigger : public Component {
 public:
  UiEvent<const PointerEvent&> onClicked;

  static void describe(TypeBuilder<ClickTrigger>&) {}
};

}  // namespace outpost
