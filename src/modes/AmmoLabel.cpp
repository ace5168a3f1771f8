#include "modes/AmmoLabel.h"

#include <string>

#include "modes/WeaponSystemControll.h"
#include "platform/engine/ui/Text.h"
#include "platform/kit/WeaponUnit.h"

namespace outpost {

void AmmoLabel::onFrame() {
  // Before the loadout has started, or with no weapon in hand, the label keeps what it shows.
  const WeaponUnit* weapon = WeaponSystemControll::weaponInHand();
  if (!weapon) return;
  bulletTxt->text = textFor(*weapon);
}

std::string AmmoLabel::textFor(const WeaponUnit& weapon) {
  if (weapon.meleeWeapon()) return "";
  return std::to_string(weapon.bulletsLeft) + "/" + std::to_string(weapon.ammo);
}

void AmmoLabel::describe(TypeBuilder<AmmoLabel>& t) {
  t.field("bulletTxt", &AmmoLabel::bulletTxt);
}

OUTPOST_COMPONENT(AmmoLabel);

}  // namespace outpost
