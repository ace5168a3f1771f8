// The player's weapons, in order, and the one in hand: switching as a routine that lowers one
// and raises the next over several frames, off-hand grenade throws, aiming, and the weapon
// controls of each frame. Lives on the weapon object, under the camera.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Node.h"

namespace outpost {

class Collider;
class PlayerVitals;
class SceneObject;
class WeaponUnit;

class WeaponInventory : public Component {
 public:
  static constexpr int kGrenadeRefill = 3;

  std::vector<Ref<SceneObject>> weaponOrder;  ///< Each carries a WeaponUnit; empty = children.
  int currentWeapon = 0;                      ///< Index in weaponOrder of the weapon in hand.
  double lastSwitchTime = -10;                ///< Game time the weapon in hand was raised.
  bool offhandThrowActive = false;  ///< A grenade is being thrown without switching to it.
  int grenadeWeaponIndex = 10;      ///< Position of the grenades in weaponOrder.
  float lowerTime = 0.2f;           ///< Seconds to put a weapon away. [>= 0]
  float raiseTime = 0.2f;           ///< Seconds to bring a weapon up. [>= 0]
  Ref<Node> aimNode;                ///< Where shots start and point; the camera when empty.
  Ref<SceneObject> offhandModel;    ///< Shown in the free hand while it throws a grenade.
  bool scoped = false;  ///< The view is through a scope: the weapon in hand is not drawn.

  // Null, with one error line, past the list or for an entry without a weapon.
  WeaponUnit* unitAt(int index) const;
  WeaponUnit* current() const;
  int count() const { return int(weaponOrder.size()); }
  bool isSwitching() const { return switching_; }
  bool isLowered() const { return lowered_; }
  void setLowered(bool lowered) { lowered_ = lowered; }

  // Puts the weapon in hand away and brings up the one at `index`, over several frames. With
  // `offhandThrow` it first waits for a running off-hand throw; with `endOffhandThrow` it ends
  // the off-hand throw state when done. A newer switch overrides one still running. May be
  // run by another component (the loadout).
  Routine SelectWeapon(int index, bool offhandThrow, bool endOffhandThrow);
  // Starts SelectWeapon on this inventory.
  void SwitchWeapon(int index);
  // Throws a grenade from the grenade entry without putting the weapon in hand away.
  Routine OffhandThrow();
  // Three grenades in the grenade entry.
  void RefillGrenades();

  // Where a shot from the view starts and points; in third person it starts near the player.
  bool aimRay(Vec3& origin, Vec3& direction) const;
  // Whether `o` is part of the player (its body, its weapons), which its own shots pass.
  bool isPlayersOwn(const SceneObject& o) const;
  std::vector<Collider*> playersColliders() const;
  PlayerVitals* vitals() const;

  void onWake() override;
  void onStart() override;
  void onFrame() override;
  // In third person the camera orbits behind the player, where the weapon in hand would hang
  // in front of it: the weapons' view models are drawn only in first person, and not through
  // a scope.
  void onLateFrame() override;
  static void describe(TypeBuilder<WeaponInventory>& t);

 private:
  friend struct SwitchInProgress;
  SceneObject* player() const;
  void show(int index);
  int ownedStep(int from, int step) const;
  int ownedNumber(int n) const;

  bool switching_ = false;
  bool lowered_ = false;
  bool viewShown_ = true;
  std::uint64_t switchSerial_ = 0;
};

}  // namespace outpost
