// Everything the physics world needs to create one collider.
#pragma once

#include <cstdint>

#include "platform/engine/core/Math.h"
#include "platform/engine/physics/BodySettings.h"
#include "platform/engine/physics/ColliderShape.h"

namespace outpost {

// Who moves a collider: nobody, its owner through setPose, or the simulation.
enum class BodyType : uint8_t { Static, Kinematic, Dynamic };

struct ColliderDesc {
  ColliderShape shape;
  Vec3 position;  ///< Object origin in world space, metres.
  Quat rotation;  ///< Object rotation in world space.
  // Object scale; sizes the shape. A sphere takes the largest axis, a capsule its larger x/z
  // axis for the radius and y for the height; meshes scale per axis.
  Vec3 scale = Vec3::one();
  Vec3 center;           ///< Shape centre in object space, before scale, metres.
  int layer = 0;         ///< Collision layer. [0..31]
  bool trigger = false;  ///< Reports colliders entering it instead of blocking them.
  BodyType type = BodyType::Static;
  BodySettings body;     ///< Used by dynamic colliders only.
  void* user = nullptr;  ///< The owner's pointer, handed back with hits and events; never read.
  uint64_t userId = 0;   ///< The owner's id, handed back with hits and events.
};

}  // namespace outpost
