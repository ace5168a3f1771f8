/*
 * Builds a whole player as two separate trees of scene objects and returns pointers to their
 * parts. One tree is the player with its lean point; the other is the view pivot, which carries
 * the camera and, below it, the weapons. As the pivot is not a child of the player, the two are
 * joined by links set on the components and by placeView, which copies the eye position across.
 * Each object is made before the links that point to it, and placeView comes last because it needs
 * the pivot, the player and the walker.
 */
#include "platform/kit/PlayerRig.h"

#include <string>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/CharacterBody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/kit/AnimOffsets.h"
#include "platform/kit/CameraContract.h"
#include "platform/kit/InputState.h"
#include "platform/kit/LookController.h"
#include "platform/kit/PlayerUse.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/ViewBob.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponSway.h"
#include "platform/kit/WeaponUnit.h"

namespace outpost {

namespace {
// The four weapons must be created in the order of kPistol to kGrenades (0 to 3), since those
// constants are used as list positions. Each object is switched off before its component is added
// and is returned for the caller to fill in.
WeaponUnit& addWeapon(World& world, SceneObject& weapons, const char* name, WeaponKind kind) {
  SceneObject& o = world.createObject(name, &weapons);
  o.setActive(false);
  auto* u = o.addComponent<WeaponUnit>();
  u->kind = kind;
  return *u;
}
}  // namespace

PlayerRig PlayerRig::build(World& world, Vec3 feet, const CameraFactory& addCamera) {
  PlayerRig rig;
  World::WakeBatch batch(world);
  constexpr float kHeight = 1.8f;

  SceneObject& player = world.createObject("Player");
  player.setTag("Player");
  // The node is the capsule's centre, so it goes half a height above the feet, plus 1 cm to start
  // clear of the floor: feet at y = 0 put it at 0.91.
  player.node().setPosition(feet + Vec3{0, kHeight * 0.5f + 0.01f, 0});
  rig.player = &player;
  rig.body = player.addComponent<CharacterBody>();
  rig.body->setHeight(kHeight);
  rig.vitals = player.addComponent<PlayerVitals>();
  // Added after the body, so that a walker looking for a body when it wakes finds this one and
  // does not add a second.
  rig.walker = player.addComponent<PlayerWalker>();
  rig.walker->capsule = Ref<CharacterBody>(rig.body);
  rig.input = player.addComponent<InputState>();
  player.addComponent<ViewBob>();
  player.addComponent<PlayerUse>();
  SceneObject& lean = world.createObject("LeanPoint", &player);
  lean.node().setLocalPosition({0, rig.walker->standViewHeight, 0});
  auto* leanBall = lean.addComponent<SphereCollider>();
  leanBall->isStatic = false;
  leanBall->setRadius(0.2f);
  // The walker moves this point each frame; as a direct child of the player it is placed in local
  // coordinates.
  rig.walker->leanObj = Ref<Node>(&lean.node());
  rig.walker->leanCol = Ref<Collider>(leanBall);

  SceneObject& pivot = world.createObject("ViewPivot");
  rig.pivot = &pivot;
  rig.look = pivot.addComponent<LookController>();
  rig.look->playerObj = Ref<SceneObject>(&player);
  pivot.addComponent<AnimOffsets>();
  SceneObject& camera = world.createObject("MainCamera", &pivot);
  rig.camera = &camera;
  // A factory must return a component, because the next line uses the result without a check.
  rig.cameraContract = addCamera ? addCamera(camera) : camera.addComponent<CameraContract>();
  rig.cameraContract->playerObj = Ref<SceneObject>(&player);

  SceneObject& weapons = world.createObject("Weapons", &camera);
  weapons.node().setLocalPosition({0.2f, -0.2f, 0.4f});
  rig.weapons = &weapons;
  rig.inventory = weapons.addComponent<WeaponInventory>();
  weapons.addComponent<WeaponSway>();
  // Dying and reviving reach the inventory through this link, to lower and raise the weapon.
  rig.vitals->weaponObj = Ref<SceneObject>(&weapons);
  rig.cameraContract->weaponObj = Ref<SceneObject>(&weapons);

  WeaponUnit& pistol = addWeapon(world, weapons, "Pistol", WeaponKind::Gun);
  pistol.haveWeapon = true;
  pistol.semiAuto = true;
  pistol.bulletsPerClip = pistol.bulletsLeft = 12;
  pistol.ammo = 36;
  pistol.damage = 20;
  pistol.fireRate = 0.2f;
  WeaponUnit& rifle = addWeapon(world, weapons, "Rifle", WeaponKind::Gun);
  // Unlike the other three, the rifle keeps the default of haveWeapon.
  rifle.bulletsPerClip = rifle.bulletsLeft = 30;
  rifle.ammo = 90;
  WeaponUnit& knife = addWeapon(world, weapons, "Knife", WeaponKind::Melee);
  knife.haveWeapon = true;
  knife.meleeSwingDelay = 0.15f;
  knife.fireRate = 0.5f;
  WeaponUnit& grenades = addWeapon(world, weapons, "Grenades", WeaponKind::Grenade);
  grenades.haveWeapon = true;
  grenades.ammo = 2;
  grenades.fireRate = 1.0f;
  rig.inventory->grenadeWeaponIndex = kGrenades;
  rig.inventory->currentWeapon = kPistol;
  rig.placeView();
  return rig;
}

void PlayerRig::placeView() const {
  // A rig that was never built has null pointers, and the call then does nothing.
  if (!pivot || !player || !walker) return;
  pivot->node().setPosition(player->node().position() + Vec3::up() * walker->viewHeight);
}

}  // namespace outpost
