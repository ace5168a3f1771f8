// Assembles the player in code, the way the scene files lay it out: the player object with its
// body, vitals, walker, controls, bob and use control; the view pivot with the look controller
// and offsets; the camera under it; the weapon object under the camera with four weapons.
// Tests and the autoplay demo use it until scene files carry the player.
#pragma once

#include <functional>

#include "platform/engine/core/Math.h"

namespace outpost {

class CameraContract;
class CharacterBody;
class InputState;
class LookController;
class PlayerVitals;
class PlayerWalker;
class SceneObject;
class WeaponInventory;
class World;

struct PlayerRig {
  // Weapon list positions of the rig's weapons.
  static constexpr int kPistol = 0, kRifle = 1, kKnife = 2, kGrenades = 3;

  SceneObject* player = nullptr;
  SceneObject* pivot = nullptr;
  SceneObject* camera = nullptr;
  SceneObject* weapons = nullptr;
  CharacterBody* body = nullptr;
  PlayerVitals* vitals = nullptr;
  PlayerWalker* walker = nullptr;
  InputState* input = nullptr;
  LookController* look = nullptr;
  CameraContract* cameraContract = nullptr;
  WeaponInventory* inventory = nullptr;

  // Puts the camera component on the camera object; the game passes its own camera here.
  using CameraFactory = std::function<CameraContract*(SceneObject& camera)>;

  // `feet` is where the player stands. The pistol and the knife are owned, the pistol in hand.
  // Without a factory the camera gets the bare contract.
  static PlayerRig build(World& world, Vec3 feet, const CameraFactory& addCamera = {});
  // Puts the view pivot at the player's eyes, as the game's camera does each frame.
  void placeView() const;
};

}  // namespace outpost
