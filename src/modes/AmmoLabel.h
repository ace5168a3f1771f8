// The survival HUD's ammo label: the clip and the reserve of the weapon in hand, found through
// the registered loadout as the mission manager finds it for its own label.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class Text;

class AmmoLabel : public Component {
 public:
  Ref<Text> bulletTxt;  ///< Shows "clip/reserve".

  void onFrame() override;
  static void describe(TypeBuilder<AmmoLabel>& t);
};

}  // namespace outpost
