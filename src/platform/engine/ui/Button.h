// A control that runs its click listeners when a player presses and releases it.
#pragma once

#include <string>

#include "platform/engine/core/Event.h"
#include "platform/engine/ui/Control.h"
#include "platform/engine/ui/UiEvent.h"

namespace outpost {

class Button : public Control {
 public:
  UiEvent<> onClick;  // callbacks code adds
  // Listeners a scene file wires, under the field name "onClick"; they run before the callbacks.
  Event<> onClickListeners;
  // Goes back or closes its panel: the back key presses it while a player can reach it.
  bool backAction = false;
  // Heard (2D) each time a player presses it; empty: silent.
  std::string clickSound = "synth:button";

  // Runs the click listeners if a player could use the button now; false if not.
  bool press();

  static void describe(TypeBuilder<Button>& type);
};

}  // namespace outpost
