// The player's body: an upright capsule collider that moves itself by sweeping and sliding. It
// climbs small ledges, walks slopes up to its limit and knows whether it stands on the ground.
// Its node is the capsule's centre (plus `center`); gravity and jumping belong to the caller.
#pragma once

#include <memory>

#include "platform/engine/physics/CharacterMover.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/LayerMatrix.h"

namespace outpost {

class CharacterBody : public Collider {
 public:
  float stepHeight = 0.3f;            ///< Tallest ledge climbed without a jump, metres. [>= 0]
  float slopeLimit = 45.0f;           ///< Steepest walkable ground, degrees. [0..89]
  uint32_t collideMask = kAllLayers;  ///< Layers that block the body.

  CharacterBody() { isStatic = false; }

  float radius() const { return radius_; }  ///< Metres. [> 0]
  float height() const { return height_; }  ///< Tip to tip, metres. [>= 2 radius]
  void setRadius(float radius);
  // Keeps the feet in place. Growing fails (false, nothing changes) when something is above.
  bool setHeight(float height);

  // Moves by up to `displacement` metres and places the node where the body ended up.
  CharacterMover::MoveResult move(Vec3 displacement);
  // Puts the node (and the body) at `position` without sweeping.
  void teleport(Vec3 position);
  bool isGrounded() const;
  Vec3 groundNormal() const;
  Vec3 lastMove() const { return lastMove_; }  ///< Displacement of the last move, metres.
  Vec3 footPosition() const;  ///< Lowest point of the capsule, world space, metres.

  ColliderShape shape() const override { return ColliderShape::capsule(radius_, height_); }
  void pushPose(PhysicsWorld& physics, PhysicsWorld::Bounds bounds) override;
  static void describe(TypeBuilder<CharacterBody>& t);

 protected:
  ColliderHandle join(PhysicsSystem& system) override;
  void leave(PhysicsSystem& system) override;

 private:
  void placeNode();

  float radius_ = 0.4f;
  float height_ = 2.0f;
  std::unique_ptr<CharacterMover> mover_;
  Vec3 placed_;  // where the body last put its node
  Vec3 lastMove_;
  int layer_ = -1;
};

}  // namespace outpost
