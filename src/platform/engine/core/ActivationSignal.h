// Tells listeners wired in a scene file that its object has become active: the way a piece of
// content does something the moment the game wakes it (a mission that starts with the player
// wounded, say).
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"

namespace outpost {

class ActivationSignal : public Component {
 public:
  Event<> onActivated;  ///< Each time the object becomes active, including the first.

  void onEnabled() override;
  static void describe(TypeBuilder<ActivationSignal>& t);
};

}  // namespace outpost
