// One collider as the world keeps it: the owner's settings and the Bullet objects built from them.
#pragma once

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "platform/engine/physics/BulletShape.h"
#include "platform/engine/physics/ColliderDesc.h"
#include "platform/engine/physics/ColliderHandle.h"

namespace outpost {

struct ColliderRecord {
  ColliderHandle handle;
  BodyType type = BodyType::Static;
  bool trigger = false;
  bool enabled = true;       ///< Disabled colliders are out of the Bullet world.
  int layer = 0;             ///< [0..31]
  Vec3 scale = Vec3::one();  ///< Object scale the shape was built for.
  Vec3 center;               ///< Shape centre in object space, before scale, metres.
  BodySettings body;
  void* user = nullptr;
  uint64_t userId = 0;
  // Declared before the object so that the object, which points at it, goes first.
  std::unique_ptr<BulletShape> shape;
  std::unique_ptr<btCollisionObject> object;  ///< A btRigidBody, or a ghost for triggers.

  btRigidBody* rigidBody() const { return btRigidBody::upcast(object.get()); }
  btPairCachingGhostObject* ghost() const {
    return trigger ? static_cast<btPairCachingGhostObject*>(object.get()) : nullptr;
  }
  // From the object origin to the shape centre, world space, metres.
  Vec3 shapeOffset(Quat rotation) const { return rotation * outpost::scale(scale, center); }

  static ColliderRecord* of(const btCollisionObject* object) {
    return object ? static_cast<ColliderRecord*>(object->getUserPointer()) : nullptr;
  }
};

}  // namespace outpost
