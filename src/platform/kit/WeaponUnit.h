// One weapon of the player: a gun that fires hitscan bullets from the view and reloads from
// its reserve, a melee weapon that strikes what is in reach, or grenades that are thrown and
// blow up. The inventory hands it the trigger each frame while it is in hand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/physics/LayerMatrix.h"

namespace outpost {

class WeaponInventory;

enum class WeaponKind { Gun, Melee, Grenade };

class WeaponUnit : public Component {
 public:
  WeaponKind kind = WeaponKind::Gun;
  bool haveWeapon = false;  ///< Owned by the player; only owned weapons are switched to.

  // --- Ammunition (grenades count their reserve as the grenades carried)
  int ammo = 90;            ///< Reserve, outside the clip. [>= 0]
  int bulletsPerClip = 30;  ///< [>= 1]
  int bulletsLeft = 30;     ///< In the clip. [0..bulletsPerClip]
  float reloadTime = 1.6f;  ///< Seconds. [>= 0]

  // --- Firing
  float fireRate = 0.1f;     ///< Seconds between shots. [>= 0]
  bool semiAuto = false;     ///< One shot per press instead of firing while held.
  float damage = 25;         ///< Per bullet.
  float range = 200;         ///< Metres.
  float spread = 1.5f;       ///< Degrees off the aim line, hip fire.
  float zoomSpread = 0.3f;   ///< Degrees off the aim line, aimed.
  int pellets = 1;           ///< Bullets per shot. [>= 1]
  float recoil = 1.2f;       ///< Degrees the view kicks up per shot.
  bool silentShots = false;  ///< Soldiers do not hear it.
  uint32_t hitMask = kAllLayers;
  float readyTime = 0.35f;           ///< Seconds after a switch before it fires.
  bool fpZoomInThirdPerson = false;  ///< Aiming it in third person switches to first person.

  // --- Look (automatic guns also draw a tracer with every shot)
  Vec3 muzzle{0, 0, 0.3f};  ///< Where shots leave, metres in the weapon's own space.
  float flashSize = 0.16f;  ///< Metres across the muzzle flash. [> 0]
  // Aimed, the camera's field of view is multiplied by this: 1 keeps it, 0.3 is a sniper scope.
  float zoomFactor = 1;       ///< [0.05..1]
  float zoomLookScale = 1;    ///< Aimed, look sensitivity is multiplied by this. [> 0]
  bool scopeOverlay = false;  ///< Aimed, the view is through a scope and the weapon is hidden.

  // --- Melee (a melee weapon, or a gun's bash)
  float meleeSwingDelay = 0;  ///< Seconds from the swing to the blow; 0 for guns.
  float meleeRange = 2.0f;    ///< Metres.
  float meleeDamage = 50;

  // --- Grenades
  float throwSpeed = 14;    ///< m/s.
  float fuseTime = 3;       ///< Seconds from the throw to the blast.
  float blastRadius = 6;    ///< Metres.
  float blastDamage = 150;  ///< At the centre.

  std::string fireSound, emptySound, reloadSound, throwSound, explosionSound;  ///< Clip paths.

  // --- State (seconds of game time)
  double shootStartTime = -10;   ///< When firing last started (the trigger went down).
  double fireReleaseTime = -10;  ///< When the trigger was last let go.
  double lastFireTime = -10;
  bool reloading = false;

  // The reserve it had when it started; BulletShop's refill puts the reserve back to it.
  int startingAmmo() const { return recorded_ ? startingAmmo_ : ammo; }
  bool meleeWeapon() const { return kind == WeaponKind::Melee; }
  WeaponInventory* inventory() const;

  // The trigger this frame, from the inventory.
  void trigger(bool held, bool pressed, bool released);
  // One shot, swing or throw, if the weapon is ready. True when something left the weapon.
  bool Fire();
  void Reload();
  // The melee control: a melee weapon swings; a gun bashes.
  void Melee();
  bool throwGrenade();
  Routine ReloadRoutine();
  Routine Swing(float blow, bool withMeleeWeapon);

  void onStart() override;
  void onDisabled() override;
  static void describe(TypeBuilder<WeaponUnit>& t);

 private:
  bool ready() const;
  void shoot();
  // The flash, kick and tracer of a shot, and what each pellet struck.
  void showShot(Vec3 origin, const std::vector<Vec3>& stops);

  int startingAmmo_ = 0;
  bool recorded_ = false;
};

}  // namespace outpost
