/*
 * Links the component's fields and life cycle to the body the simulation moves. Waking, disabling,
 * destruction and new settings act by rebuilding the collider on the same object. Velocity,
 * impulse and rest calls look that collider up afresh each time through bodyWorld, and reach the
 * simulation only while it is in the world as a Dynamic body.
 */
#include "platform/engine/physics/RigidBody.h"

#include <algorithm>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsSystem.h"

namespace outpost {

BodySettings RigidBody::settings() const {
  BodySettings s;
  // Zero, negative and NaN all fail the comparison and become 1.
  s.mass = mass > 0 ? mass : 1.0f;
  s.restitution = std::clamp(bounce, 0.0f, 1.0f);
  // Only the lower end is bounded: 1.5 passes unchanged, while -0.2 becomes 0.
  s.friction = std::max(0.0f, friction);
  s.linearDamping = std::clamp(linearDamping, 0.0f, 1.0f);
  s.angularDamping = std::clamp(angularDamping, 0.0f, 1.0f);
  s.gravity = useGravity;
  return s;
}

Collider* RigidBody::collider() const {
  return object().getComponent<Collider>();
}

void RigidBody::rebuildCollider() {
  Collider* c = collider();
  // A collider that is itself switched off is left alone, so a change to the body cannot bring it
  // into the world.
  if (c && c->isActiveAndEnabled()) c->rebuild();
}

void RigidBody::applySettings() {
  rebuildCollider();
}

// A collider that woke before its body joined as static or kinematic; it must join again.
void RigidBody::onWake() {
  rebuildCollider();
}

void RigidBody::onEnabled() {
  Collider* c = collider();
  PhysicsSystem* system = world().system<PhysicsSystem>();
  if (!c || !system || !c->inWorld()) return;
  // One that already joined as Dynamic is not taken out and put back for nothing.
  if (system->physics().bodyType(c->handle()) != BodyType::Dynamic) c->rebuild();
}

void RigidBody::onDisabled() {
  // A deactivated object takes its collider out anyway; only a disabled body hands it back.
  if (object().activeInHierarchy()) rebuildCollider();
}

void RigidBody::onDestroyed() {
  // When the whole object is going, its collider goes too; a rebuild is only for a body removed on
  // its own.
  if (!object().isDestroying()) rebuildCollider();
}

namespace {
// Test the returned pointer before using h: on null, h may be unset or may name a body that is not
// Dynamic.
PhysicsWorld* bodyWorld(const RigidBody& b, ColliderHandle& h) {
  Collider* c = b.collider();
  PhysicsSystem* system = b.world().system<PhysicsSystem>();
  if (!c || !system || !c->inWorld()) return nullptr;
  h = c->handle();
  if (system->physics().bodyType(h) != BodyType::Dynamic) return nullptr;
  return &system->physics();
}
}  // namespace

Vec3 RigidBody::velocity() const {
  ColliderHandle h;
  PhysicsWorld* w = bodyWorld(*this, h);
  return w ? w->velocity(h) : Vec3{};
}

// Without a Dynamic body in the world the value is dropped, not kept for later.
void RigidBody::setVelocity(Vec3 v) {
  ColliderHandle h;
  if (PhysicsWorld* w = bodyWorld(*this, h)) w->setVelocity(h, v);
}

Vec3 RigidBody::angularVelocity() const {
  ColliderHandle h;
  PhysicsWorld* w = bodyWorld(*this, h);
  return w ? w->angularVelocity(h) : Vec3{};
}

void RigidBody::setAngularVelocity(Vec3 v) {
  ColliderHandle h;
  if (PhysicsWorld* w = bodyWorld(*this, h)) w->setAngularVelocity(h, v);
}

void RigidBody::addImpulse(Vec3 impulse) {
  ColliderHandle h;
  if (PhysicsWorld* w = bodyWorld(*this, h)) w->applyImpulse(h, impulse);
}

bool RigidBody::isResting() const {
  ColliderHandle h;
  PhysicsWorld* w = bodyWorld(*this, h);
  // A body outside the simulation counts as resting, so code that waits for rest is not held up by
  // it.
  return !w || w->isResting(h);
}

void RigidBody::describe(TypeBuilder<RigidBody>& t) {
  // The plain fields are written directly, so a change reaches the simulation at the next rebuild,
  // which ApplySettings brings about; velocity acts at once through its setter.
  t.field("mass", &RigidBody::mass)
      .limits(FieldRange::above(0))
      .field("bounce", &RigidBody::bounce)
      .limits(FieldRange::between(0, 1))
      .field("friction", &RigidBody::friction)
      .limits(FieldRange::atLeast(0))
      .field("linearDamping", &RigidBody::linearDamping)
      .limits(FieldRange::between(0, 1))
      .field("angularDamping", &RigidBody::angularDamping)
      .limits(FieldRange::between(0, 1))
      .field("useGravity", &RigidBody::useGravity)
      .method("ApplySettings", &RigidBody::applySettings)
      .property<Vec3>(
          "velocity", [](RigidBody& b) { return b.velocity(); },
          [](RigidBody& b, Vec3 v) { b.setVelocity(v); })
      .property<bool>("isResting", [](RigidBody& b) { return b.isResting(); });
}

OUTPOST_COMPONENT(RigidBody);

}  // namespace outpost
