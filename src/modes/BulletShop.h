// The in-play ammo shop: shows the coins and grenades, offers a refill when the weapon in hand
// is completely empty, and sells a full refill with three grenades for 200 coins.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class SceneObject;
class Text;
class WeaponUnit;

class BulletShop : public Component {
 public:
  static constexpr int kRefillPrice = 200;
  static constexpr int kGrenadesAfterRefill = 3;

  static Ref<BulletShop> m_instance;
  Ref<SceneObject> reloadButton;
  Ref<Text> totalCashText;
  Ref<Text> totalCashTextAni;
  Ref<Text> gernadeText;
  Ref<SceneObject> frageGernade;
  Ref<SceneObject> gernadeAnim;

  void reloadThroughCashFun();

  void onStart() override;
  void onFrame() override;
  static void describe(TypeBuilder<BulletShop>& t);

 private:
  WeaponUnit& grenades() const;
  WeaponUnit& currentWeapon() const;
};

}  // namespace outpost
