/*
 * Computes world placement from the position, rotation and scale a node keeps relative to its
 * parent. World values are worked out on each read by climbing the parent chain through the owning
 * SceneObject, so the cost grows with depth. The world setters convert into the parent's space and
 * store only the local value, so later parent moves carry the node along.
 */
#include "platform/engine/core/Node.h"

#include "platform/engine/core/SceneObject.h"

namespace outpost {

Node* Node::parent() const {
  SceneObject* p = owner_->parent();
  return p ? &p->node() : nullptr;
}

Vec3 Node::position() const {
  const Node* p = parent();
  return p ? p->transformPoint(localPosition_) : localPosition_;
}

Quat Node::rotation() const {
  const Node* p = parent();
  return p ? (p->rotation() * localRotation_).normalized() : localRotation_;
}

Vec3 Node::lossyScale() const {
  const Node* p = parent();
  // Multiplies axis by axis and ignores rotation, so a turned child under an unevenly scaled
  // parent gets an approximation; worldMatrix keeps the skew.
  return p ? scale(p->lossyScale(), localScale_) : localScale_;
}

void Node::setPosition(Vec3 world) {
  const Node* p = parent();
  localPosition_ = p ? p->inverseTransformPoint(world) : world;
}

void Node::setRotation(Quat world) {
  const Node* p = parent();
  localRotation_ = (p ? p->rotation().conjugate() * world : world).normalized();
}

void Node::lookAt(Vec3 target, Vec3 up) {
  Vec3 dir = target - position();
  // A target at the node's own position gives no direction, so the rotation stays as it was.
  if (dir.lengthSquared() < 1e-12f) return;
  setRotation(Quat::lookRotation(dir, up));
}

Vec3 Node::transformPoint(Vec3 local) const {
  Vec3 p = localRotation_ * scale(localScale_, local) + localPosition_;
  const Node* par = parent();
  return par ? par->transformPoint(p) : p;
}

Vec3 Node::inverseTransformPoint(Vec3 world) const {
  const Node* par = parent();
  Vec3 inParent = par ? par->inverseTransformPoint(world) : world;
  Vec3 v = localRotation_.conjugate() * (inParent - localPosition_);
  // An axis scaled to zero cannot be undone, so its local coordinate becomes 0 instead of
  // infinity.
  auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; };
  return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

Mat4 Node::worldMatrix() const {
  Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
  const Node* par = parent();
  return par ? par->worldMatrix() * local : local;
}

std::weak_ptr<char> lifetimeToken(const Node& node) {
  return node.object().token();
}

}  // namespace outpost
