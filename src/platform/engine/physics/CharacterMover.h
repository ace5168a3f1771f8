// Walks an upright capsule through a PhysicsWorld, for the player: it slides along walls, climbs
// small ledges and stands on gentle slopes. Gravity and jumping belong to the caller.
#pragma once

#include <memory>

#include "platform/engine/core/Math.h"
#include "platform/engine/physics/ColliderHandle.h"
#include "platform/engine/physics/LayerMatrix.h"

namespace outpost {

class PhysicsWorld;

// The capsule is a kinematic collider of the world, so casts and triggers see it. The mover
// removes it when destroyed; a mover that outlives its world logs an error on use and does
// nothing.
class CharacterMover {
 public:
  struct Settings {
    float radius = 0.4f;        ///< Capsule radius, metres. [> 0]
    float height = 1.8f;        ///< Capsule height, tip to tip, metres. [>= 2 * radius]
    float stepHeight = 0.3f;    ///< Tallest ledge climbed without a jump, metres. [>= 0]
    float slopeLimit = 45.0f;   ///< Steepest walkable ground, degrees; steeper is a wall. [0..89]
    float skinWidth = 0.01f;    ///< Gap kept from what the capsule touches, metres. [> 0, small]
    float groundProbe = 0.05f;  ///< How far below the feet ground still counts as underfoot, m.
    int layer = 0;              ///< Layer of the capsule's collider. [0..31]
    uint32_t collideMask = kAllLayers;  ///< Layers that block the capsule.
    void* user = nullptr;               ///< Handed back with hits on the capsule.
    uint64_t userId = 0;                ///< Handed back with hits on the capsule.
  };

  struct MoveResult {
    Vec3 moved;               ///< Actual displacement, metres.
    bool grounded = false;    ///< Walkable ground is underfoot afterwards.
    bool hitCeiling = false;  ///< Upward motion was cut short: the caller may end its jump.
    bool hitWall = false;     ///< Sideways motion met something.
  };

  // `position` is the capsule centre, metres. Out-of-range settings are replaced by their
  // defaults, with one error line each.
  CharacterMover(PhysicsWorld& world, const Settings& settings, Vec3 position);
  ~CharacterMover();
  CharacterMover(const CharacterMover&) = delete;
  CharacterMover& operator=(const CharacterMover&) = delete;

  // Moves by up to `displacement` metres. Sideways motion steps up ledges and slides along
  // walls; downward motion lands on walkable ground and slides down steeper ground. While
  // grounded and not rising, the capsule keeps to the ground over steps up to stepHeight.
  MoveResult move(Vec3 displacement);
  // Jumps to a new centre without sweeping, then looks for ground.
  void teleport(Vec3 position);
  // Changes the height keeping the feet in place (crouching). Growing fails, returning
  // false and changing nothing, when something above is in the way.
  bool setHeight(float height);

  Vec3 position() const { return position_; }  ///< Capsule centre, metres.
  Vec3 footPosition() const;                   ///< Lowest point of the capsule, metres.
  bool isGrounded() const { return grounded_; }
  // Normal of the ground underfoot; straight up while airborne.
  Vec3 groundNormal() const { return groundNormal_; }
  ColliderHandle collider() const { return collider_; }
  const Settings& settings() const { return settings_; }

 private:
  struct Attempt;

  bool usable(const char* operation) const;
  Attempt attempt(Vec3 start, Vec3 displacement, float stepUp, bool snap) const;
  Vec3 slideAcross(Vec3 p, Vec3 motion, bool& hitWall) const;
  Vec3 slideDown(Vec3 p, float distance, float highestGround, bool& landed, Vec3& ground) const;
  void resolvePenetration();
  void probeGround();
  bool walkable(Vec3 normal) const;
  // Whether a touch at `point` holds the capsule up; `ground` gets the surface normal. Nothing
  // above `highestGround` (metres) counts: it would let the capsule climb an edge in steps.
  bool standable(Vec3 centre, Vec3 point, Vec3 normal, float highestGround, Vec3& ground) const;

  PhysicsWorld& world_;
  std::weak_ptr<const bool> worldAlive_;
  Settings settings_;
  float minGroundY_ = 0;  ///< cos(slopeLimit): least normal.y of walkable ground.
  ColliderHandle collider_;
  Vec3 position_;
  bool grounded_ = false;
  Vec3 groundNormal_ = Vec3::up();
};

}  // namespace outpost
