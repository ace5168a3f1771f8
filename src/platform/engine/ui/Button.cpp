/*
 * A press checks usability first, then fires the scene-wired listeners before the code callbacks;
 * an unusable button runs neither and reports false.
 */
#include "platform/engine/ui/Button.h"

namespace outpost {

OUTPOST_COMPONENT(Button);

void Button::describe(TypeBuilder<Button>& type) {
  type.inherit<Control>()
      .field("onClick", &Button::onClickListeners)
      .field("backAction", &Button::backAction)
      .method("press", &Button::press);
}

bool Button::press() {
  if (!isUsable()) return false;
  onClickListeners.fire();
  onClick.invoke(*this, "onClick");
  return true;
}

}  // namespace outpost
