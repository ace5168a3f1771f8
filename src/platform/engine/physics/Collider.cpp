/*
 * Keeps one physics collider in step with its object's node. Enabling joins the world on first use
 * and stores a handle; disabling only switches that collider off, while destroying or rebuilding
 * gives it up. The pushed fields hold the pose, scale and layer last exchanged with the world:
 * pushPose() sends what differs from them, and pullPose() records the pose the simulation
 * produced.
 */
#include "platform/engine/physics/Collider.h"

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/physics/RigidBody.h"

namespace outpost {

namespace {
bool samePose(Vec3 a, Vec3 b) {
  // The length is squared, so values closer than 1e-4 count as equal, for scales as well as
  // positions.
  return (a - b).lengthSquared() < 1e-8f;
}
bool sameRotation(Quat a, Quat b) {
  // q and -q are the same rotation, hence fabs. The dot product is the cosine of half the angle
  // between them, so turns under about 0.05 degrees are ignored.
  return std::fabs(dot(a, b)) > 1.0f - 1e-7f;
}
}  // namespace

BodyType Collider::bodyType() const {
  // A RigidBody on the object overrides isStatic; while disabled it leaves the collider kinematic,
  // not static.
  if (const RigidBody* body = object().getComponent<RigidBody>())
    return body->enabled() ? BodyType::Dynamic : BodyType::Kinematic;
  return isStatic ? BodyType::Static : BodyType::Kinematic;
}

ColliderDesc Collider::describeForWorld() const {
  const Node& n = node();
  ColliderDesc d;
  d.shape = shape();
  d.position = n.position();
  d.rotation = n.rotation();
  d.scale = n.lossyScale();
  d.center = center;
  d.layer = object().layer();
  d.trigger = isTrigger;
  d.type = bodyType();
  if (d.type == BodyType::Dynamic)
    if (const RigidBody* body = object().getComponent<RigidBody>()) d.body = body->settings();
  return d;
}

ColliderHandle Collider::join(PhysicsSystem& system) {
  const ColliderDesc d = describeForWorld();
  // A mesh built in code gets its triangles after it wakes; it joins then.
  if (d.shape.kind == ShapeKind::Mesh && d.shape.indices.empty()) return {};
  pushedPosition_ = d.position;
  pushedRotation_ = d.rotation;
  pushedScale_ = d.scale;
  pushedLayer_ = d.layer;
  return system.add(*this, d);
}

void Collider::leave(PhysicsSystem& system) {
  system.remove(*this, handle_);
}

void Collider::onEnabled() {
  PhysicsSystem* system = PhysicsSystem::of(world());
  if (!system) return;
  if (handle_ && system->physics().contains(handle_)) {
    system->physics().setEnabled(handle_, true);
    pushPose(system->physics(), PhysicsWorld::Bounds::Now);
    return;
  }
  handle_ = join(*system);
}

void Collider::onDisabled() {
  // The handle stays, so that ignored pairs survive a deactivation.
  PhysicsSystem* system = PhysicsSystem::of(world());
  if (system && handle_ && system->physics().contains(handle_))
    system->physics().setEnabled(handle_, false);
}

void Collider::onDestroyed() {
  PhysicsSystem* system = PhysicsSystem::of(world());
  if (system && handle_) leave(*system);
  handle_ = {};
}

void Collider::rebuild() {
  PhysicsSystem* system = PhysicsSystem::of(world());
  if (!system) return;
  if (handle_) leave(*system);
  handle_ = {};
  // While disabled the handle stays empty, so the next onEnabled() joins afresh with the new
  // settings.
  if (isActiveAndEnabled()) handle_ = join(*system);
}

void Collider::refreshShape() {
  PhysicsSystem* system = PhysicsSystem::of(world());
  if (!system) return;
  if (!handle_ || !system->physics().contains(handle_)) {
    // There is no handle yet for a mesh that had no triangles when enabled; it can join now.
    if (isActiveAndEnabled()) handle_ = join(*system);
    return;
  }
  // A mesh set one part at a time is briefly incomplete; the last part pushes it.
  ColliderShape s = shape();
  if (s.problem().empty()) system->physics().setShape(handle_, s);
}

void Collider::pushPose(PhysicsWorld& physics, PhysicsWorld::Bounds bounds) {
  const Node& n = node();
  const Vec3 p = n.position();
  const Quat r = n.rotation();
  const Vec3 s = n.lossyScale();
  if (!samePose(s, pushedScale_)) {
    physics.setScale(handle_, s);
    pushedScale_ = s;
  }
  // Compared with the last pose sent, not the last frame's, so slow drift adds up until it is
  // pushed.
  if (!samePose(p, pushedPosition_) || !sameRotation(r, pushedRotation_)) {
    physics.setPose(handle_, p, r, bounds);
    pushedPosition_ = p;
    pushedRotation_ = r;
  }
  const int layer = object().layer();
  if (layer != pushedLayer_) {
    physics.setLayer(handle_, layer);
    pushedLayer_ = layer;
  }
}

void Collider::pullPose(PhysicsWorld& physics) {
  Node& n = node();
  // Recorded as already pushed, so the next pushPose() does not send the simulation's own result
  // back as a move.
  pushedPosition_ = physics.position(handle_);
  pushedRotation_ = physics.rotation(handle_);
  n.setPosition(pushedPosition_);
  n.setRotation(pushedRotation_);
}

}  // namespace outpost
