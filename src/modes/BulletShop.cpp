/*
 * Rereads the saved coins, the grenade count and the weapon in hand on each frame, so a purchase
 * shows up without any notification. reloadThroughCashFun takes the price from the store first,
 * then writes ammunition into the same WeaponUnit objects that onFrame reads.
 */
#include "modes/BulletShop.h"

#include <string>

#include "localization/Localization.h"
#include "modes/SavedProgress.h"
#include "modes/WeaponSystemControll.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/PointerPanel.h"
#include "platform/engine/ui/Text.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponUnit.h"

namespace outpost {

Ref<BulletShop> BulletShop::m_instance;

WeaponUnit& BulletShop::grenades() const {
  WeaponUnit* unit = frageGernade->getComponent<WeaponUnit>();
  if (!unit) throw MissingReference("the grenade object carries no WeaponUnit");
  return *unit;
}

// Throws instead of returning null, so callers use the result unchecked; onFrame therefore needs a
// weapon in hand on every frame.
WeaponUnit& BulletShop::currentWeapon() const {
  WeaponUnit* unit = WeaponSystemControll::weaponInHand();
  if (!unit) throw MissingReference("the loadout has no weapon in hand");
  return *unit;
}

// The first shop to start becomes the shared instance. The offer stays hidden until onFrame finds
// an empty gun.
void BulletShop::onStart() {
  if (!m_instance) m_instance = this;
  reloadButton->setActive(false);
}

void BulletShop::onFrame() {
  totalCashText->text = std::to_string(world().prefs().readInt(SavedProgress::TotalCash));
  const WeaponUnit& grenade = grenades();
  if (grenade.ammo <= 0) {
    gernadeText->text = Localization::Get(&object(), "购买");
    gernadeAnim->setActive(true);
  } else {
    gernadeText->text = std::to_string(grenade.ammo);
    gernadeAnim->setActive(false);
  }
  const WeaponUnit& inHand = currentWeapon();
  const bool empty = inHand.ammo == 0 && inHand.bulletsLeft == 0;
  // Only switches the offer on: it stays visible after a change of guns, until a purchase hides
  // it.
  if (empty) reloadButton->setActive(true);
  // On a desktop the offer frees the mouse to be clicked, but only while the gun in hand is
  // empty: a player who cannot pay switches guns and looks around again.
  if (PointerPanel* wantsPointer = reloadButton->getComponent<PointerPanel>())
    wantsPointer->setEnabled(empty);
}

void BulletShop::reloadThroughCashFun() {
  log::info("I0000000000nterecting");
  // A balance of exactly 200 pays and leaves 0; with 199 this returns before any ammunition
  // changes.
  if (!SavedProgress::spendCash(world().prefs(), kRefillPrice)) return;
  reloadButton->setActive(true);
  totalCashTextAni->object().setActive(true);
  WeaponUnit& inHand = currentWeapon();
  inHand.ammo = inHand.startingAmmo();
  inHand.bulletsLeft = inHand.bulletsPerClip;
  reloadButton->setActive(false);
  // Sets the count, adding nothing to it: a player with five grenades left has three afterwards.
  grenades().ammo = kGrenadesAfterRefill;
}

void BulletShop::describe(TypeBuilder<BulletShop>& t) {
  t.staticField("m_instance", &BulletShop::m_instance, true)
      .field("reloadButton", &BulletShop::reloadButton)
      .field("totalCashText", &BulletShop::totalCashText)
      .field("totalCashTextAni", &BulletShop::totalCashTextAni)
      .field("gernadeText", &BulletShop::gernadeText)
      .field("frageGernade", &BulletShop::frageGernade)
      .field("gernadeAnim", &BulletShop::gernadeAnim)
      .method("reloadThroughCashFun", &BulletShop::reloadThroughCashFun);
}

OUTPOST_COMPONENT(BulletShop);

}  // namespace outpost
