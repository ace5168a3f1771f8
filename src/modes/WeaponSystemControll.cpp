/*
 * Marks guns as owned from the saved preferences and starts the inventory's switch to the selected
 * one, with GunsIndexs turning menu gun numbers into weapon list positions. The static instance
 * lets weaponInHand() work without a reference to the loadout.
 */
#include "modes/WeaponSystemControll.h"

#include "modes/SavedProgress.h"
#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/core/World.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponUnit.h"

namespace outpost {

Ref<WeaponSystemControll> WeaponSystemControll::instance;

WeaponUnit* WeaponSystemControll::weaponInHand() {
  WeaponSystemControll* loadout = instance.get();
  WeaponInventory* inventory = loadout ? loadout->WeaponScript.get() : nullptr;
  return inventory ? inventory->current() : nullptr;
}

void WeaponSystemControll::onWake() {
  // The latest loadout to wake replaces any earlier one.
  instance = this;
}

void WeaponSystemControll::onStart() {
  schedule("AllGunsOn", 1.0);
}

void WeaponSystemControll::ActivayeSpecificGun(int Index) {
  // unitAt logs and gives null for a position past the list.
  if (WeaponUnit* unit = WeaponScript->unitAt(Index)) unit->haveWeapon = true;
}

void WeaponSystemControll::AllGunsOn() {
  PreferenceStore& prefs = world().prefs();
  // With GunsIndexs {4, 7}, a stored 1 for menu gun 1 marks the unit at position 7.
  for (int i = 0; i < int(GunsIndexs.size()); ++i)
    if (prefs.readInt(SavedProgress::gunKey(i)) == 1) ActivayeSpecificGun(GunsIndexs.at(i));
  // The selected gun is marked as owned even when its own key is not 1. The saved number must be a
  // valid index into GunsIndexs, because at() throws otherwise.
  ActivayeSpecificGun(GunsIndexs.at(prefs.readInt(SavedProgress::SelectedGun)));
  const int s = prefs.readInt(SavedProgress::SelectedGun);
  startRoutine("SelectWeapon", WeaponScript->SelectWeapon(GunsIndexs.at(s), true, false));
}

void WeaponSystemControll::describe(TypeBuilder<WeaponSystemControll>& t) {
  t.staticField("instance", &WeaponSystemControll::instance, true)
      .field("WeaponScript", &WeaponSystemControll::WeaponScript)
      .field("GunsIndexs", &WeaponSystemControll::GunsIndexs)
      .method("ActivayeSpecificGun", &WeaponSystemControll::ActivayeSpecificGun)
      .method("AllGunsOn", &WeaponSystemControll::AllGunsOn);
}

OUTPOST_COMPONENT(WeaponSystemControll);

}  // namespace outpost
