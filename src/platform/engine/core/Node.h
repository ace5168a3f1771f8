// The placement of a scene object: local position, rotation and scale under its parent's node.
#pragma once

#include <memory>

#include "platform/engine/core/Math.h"

namespace outpost {

class SceneObject;

class Node {
 public:
  explicit Node(SceneObject& owner) : owner_(&owner) {}
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  SceneObject& object() const { return *owner_; }
  Node* parent() const;

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  void setLocalRotation(Quat r) { localRotation_ = r.normalized(); }
  void setLocalScale(Vec3 s) { localScale_ = s; }
  // Euler angles in degrees (z first, then x, then y), each in [0, 360).
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 e) { localRotation_ = Quat::euler(e); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void setPosition(Vec3 world);
  void setRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  // Turns the node so that its forward axis points at `target` with its up axis towards `up`.
  void lookAt(Vec3 target, Vec3 up = Vec3::up());
  // Moves the node by `delta` given in its own axes.
  void translateLocal(Vec3 delta) { setPosition(position() + rotation() * delta); }
  void rotateLocal(Vec3 eulerDegrees) {
    setLocalRotation(localRotation_ * Quat::euler(eulerDegrees));
  }

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().conjugate() * world; }
  Mat4 worldMatrix() const;

 private:
  SceneObject* owner_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
};

std::weak_ptr<char> lifetimeToken(const Node& node);

}  // namespace outpost
