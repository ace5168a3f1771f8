// The survival HUD's ammo label: the clip and the reserve of the weapon in hand, found through
// the registered loadout as the mission manager finds it for its own label. A knife has no
// ammunition, so with one in hand the label is empty.
#pragma once

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class Text;
class WeaponUnit;

class AmmoLabel : public Component {
 public:
  Ref<Text> bulletTxt;  ///< Shows "clip/reserve".

  // "clip/reserve", or nothing for a melee weapon; the mission manager's label says the same.
  static std::string textFor(const WeaponUnit& weapon);

  void onFrame() override;
  static void describe(TypeBuilder<AmmoLabel>& t);
};

}  // namespace outpost
