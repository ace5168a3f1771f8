/*
 * Ties a scene node to a CharacterMover that exists only between join and leave. The mover holds
 * the true position; placeNode copies it to the node and records the result in placed_. Both move
 * and pushPose compare the node with that record, so a node moved from elsewhere teleports the
 * capsule first. Without a mover, setters just store their values and queries return fallbacks.
 */
#include "platform/engine/physics/CharacterBody.h"

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/PhysicsSystem.h"

namespace outpost {

namespace {
// Node moves smaller than this are our own rounding, not a teleport.
constexpr float kMovedBySomeoneElse = 1e-4f;
}  // namespace

ColliderHandle CharacterBody::join(PhysicsSystem& system) {
  CharacterMover::Settings s;
  s.radius = radius_;
  s.height = height_;
  s.stepHeight = stepHeight;
  s.slopeLimit = slopeLimit;
  s.collideMask = collideMask;
  s.layer = object().layer();
  layer_ = s.layer;
  mover_ = std::make_unique<CharacterMover>(system.physics(), s, node().position() + center);
  system.adopt(*this, mover_->collider());
  placeNode();
  return mover_->collider();
}

void CharacterBody::leave(PhysicsSystem& system) {
  system.remove(*this, handle_);
  // The mover's destructor checks that the world still contains its collider, so it can follow the
  // removal above.
  mover_.reset();
}

void CharacterBody::placeNode() {
  if (!mover_) return;
  node().setPosition(mover_->position() - center);
  // Read back from the node, so rounding in its transform is not mistaken for an outside move.
  placed_ = node().position();
}

void CharacterBody::pushPose(PhysicsWorld& physics, PhysicsWorld::Bounds) {
  if (!mover_) return;
  if ((node().position() - placed_).length() > kMovedBySomeoneElse) teleport(node().position());
  if (object().layer() != layer_) {
    layer_ = object().layer();
    physics.setLayer(handle_, layer_);
  }
}

CharacterMover::MoveResult CharacterBody::move(Vec3 displacement) {
  if (!mover_ || !inWorld()) {
    log::error("CharacterBody::move on '" + object().path() + "': not in the physics world");
    return {};
  }
  // Someone else may have placed the node since the last move (a spawn point, a seat).
  if ((node().position() - placed_).length() > kMovedBySomeoneElse) teleport(node().position());
  CharacterMover::MoveResult r = mover_->move(displacement);
  // The mover measures from where its own move began, so a teleport just above is not counted.
  lastMove_ = r.moved;
  placeNode();
  return r;
}

void CharacterBody::teleport(Vec3 position) {
  if (!mover_) {
    node().setPosition(position);
    return;
  }
  // A position the mover rejects, such as NaN, leaves its own unchanged, and placeNode then
  // returns the node there.
  mover_->teleport(position + center);
  placeNode();
}

bool CharacterBody::isGrounded() const {
  return mover_ && mover_->isGrounded();
}

Vec3 CharacterBody::groundNormal() const {
  return mover_ ? mover_->groundNormal() : Vec3::up();
}

Vec3 CharacterBody::footPosition() const {
  if (mover_) return mover_->footPosition();
  // With no center offset, height 2 and the node at y 1, the feet are at y 0.
  return node().position() + center - Vec3{0, height_ * 0.5f, 0};
}

void CharacterBody::setRadius(float radius) {
  radius_ = radius;
  // The mover can change its height in place but has no such call for the radius.
  if (mover_) rebuild();
}

bool CharacterBody::setHeight(float height) {
  if (!mover_) {
    height_ = height;
    return true;
  }
  if (!mover_->setHeight(height)) return false;
  height_ = height;
  // The feet stay put, so the centre shifts by half the change: growing from 1.2 to 2.0 lifts the
  // node 0.4.
  placeNode();
  return true;
}

void CharacterBody::describe(TypeBuilder<CharacterBody>& t) {
  describeCollider(t);
  t.field("stepHeight", &CharacterBody::stepHeight)
      .limits(FieldRange::atLeast(0))
      .field("slopeLimit", &CharacterBody::slopeLimit)
      .limits(FieldRange::between(0, 89))
      .field("collideMask", &CharacterBody::collideMask)
      .property<float>(
          "radius", [](CharacterBody& c) { return c.radius(); },
          [](CharacterBody& c, float r) { c.setRadius(r); })
      .property<float>(
          "height", [](CharacterBody& c) { return c.height(); },
          [](CharacterBody& c, float h) { c.setHeight(h); })
      .property<bool>("isGrounded", [](CharacterBody& c) { return c.isGrounded(); });
}

OUTPOST_COMPONENT(CharacterBody);

}  // namespace outpost
