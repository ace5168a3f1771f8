// The base of every collider component: a shape on its object's node and layer, in the scene's
// physics world while the component is enabled on an active object.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/physics/ColliderDesc.h"
#include "platform/engine/physics/ColliderHandle.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace outpost {

class PhysicsSystem;
class PhysicsWorld;

class Collider : public Component {
 public:
  bool isTrigger = false;  ///< Reports what enters it instead of blocking it.
  // Level geometry that never moves: the navmesh is baked from these, and triggers ignore them.
  // Anything that moves (soldiers, doors, the player's parts) must clear it.
  bool isStatic = true;
  Vec3 center;  ///< Shape centre in the object's own space, before scale, metres.

  // The shape in the object's own space, before the object's scale.
  virtual ColliderShape shape() const = 0;

  ColliderHandle handle() const { return handle_; }
  // In the physics world and taking part (enabled on an active object).
  bool inWorld() const { return handle_ && isActiveAndEnabled(); }
  BodyType bodyType() const;

  // Leaves and rejoins the world: after a change of shape, trigger flag or body type.
  void rebuild();

  // Called by the physics system before each step for colliders whose node leads, and after it
  // for colliders the simulation moves.
  virtual void pushPose(PhysicsWorld& physics, PhysicsWorld::Bounds bounds);
  virtual void pullPose(PhysicsWorld& physics);

  void onEnabled() override;
  void onDisabled() override;
  void onDestroyed() override;

 protected:
  template <class T>
  static void describeCollider(TypeBuilder<T>& t) {
    t.field("isTrigger", &Collider::isTrigger)
        .field("isStatic", &Collider::isStatic)
        .field("center", &Collider::center)
        .method("Rebuild", &Collider::rebuild);
  }
  // Creates this collider in the physics world; the default builds it from shape().
  virtual ColliderHandle join(PhysicsSystem& system);
  virtual void leave(PhysicsSystem& system);
  ColliderDesc describeForWorld() const;
  // Shapes that change at run time push the new geometry with this.
  void refreshShape();

  ColliderHandle handle_;

 private:
  Vec3 pushedPosition_, pushedScale_{1, 1, 1};
  Quat pushedRotation_;
  int pushedLayer_ = -1;
};

}  // namespace outpost
