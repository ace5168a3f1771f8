// The loadout: hands the player every gun bought in the menu and switches to the chosen one, a
// second after the scene starts and again after each revive.
#pragma once

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class WeaponInventory;
class WeaponUnit;

class WeaponSystemControll : public Component {
 public:
  static Ref<WeaponSystemControll> instance;
  Ref<WeaponInventory> WeaponScript;
  std::vector<int> GunsIndexs;  ///< Per menu gun number, its position in the weapon list.

  // The weapon in hand of the registered loadout's inventory; null when there is no loadout,
  // no inventory or nothing in hand yet.
  static WeaponUnit* weaponInHand();

  void ActivayeSpecificGun(int Index);
  void AllGunsOn();

  void onWake() override;
  void onStart() override;
  static void describe(TypeBuilder<WeaponSystemControll>& t);
};

}  // namespace outpost
