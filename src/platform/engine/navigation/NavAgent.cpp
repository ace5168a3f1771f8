/*
 * Keeps a scene node and its agent in the navigation crowd at the same place, with influence
 * running both ways. Settings and the stopped flag are held here and forwarded while the agent is
 * a member, so they outlast leaving and rejoining. Around a crowd update, followNode has to run
 * first to carry outside moves of the node into the crowd, and placeNode afterwards to write the
 * result back. Both compare against or refresh placed_, which tells the agent's own writes from
 * someone else's.
 */
#include "platform/engine/navigation/NavAgent.h"

#include <cmath>
#include <limits>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/navigation/NavCrowd.h"
#include "platform/engine/navigation/NavigationSystem.h"

namespace outpost {

namespace {
// Moves smaller than this are our own rounding, not someone else moving the node.
constexpr float kMovedBySomeoneElse = 1e-3f;
// Slower than this the agent keeps its heading instead of turning to noise.
constexpr float kTurnSpeed = 0.1f;
}  // namespace

// The epoch noted at joining must still match, so an id issued by an earlier crowd is never looked
// up in its replacement. Callers treat null as not being a member.
NavCrowd* NavAgent::crowd() const {
  if (!id_.valid()) return nullptr;
  NavigationSystem* nav = NavigationSystem::of(world());
  if (!nav || nav->crowdEpoch() != epoch_ || !nav->crowd()) return nullptr;
  NavCrowd* c = nav->crowd();
  return c->contains(id_) ? c : nullptr;
}

// Outside a crowd the change just stays in params_, which the next joinCrowd hands to add().
void NavAgent::pushParams() {
  if (NavCrowd* c = crowd()) c->setParams(id_, params_);
}

void NavAgent::setSpeed(float v) {
  params_.maxSpeed = v;
  pushParams();
}
void NavAgent::setAcceleration(float v) {
  params_.acceleration = v;
  pushParams();
}
void NavAgent::setRadius(float v) {
  params_.radius = v;
  pushParams();
}
void NavAgent::setHeight(float v) {
  params_.height = v;
  pushParams();
}
void NavAgent::setStoppingDistance(float v) {
  params_.stoppingDistance = v;
  pushParams();
}

// Leaves first, so joining again cannot leave a second agent behind. If no agent can be added, id_
// stays invalid and the queries give their non-member answers.
void NavAgent::joinCrowd() {
  leaveCrowd();
  NavigationSystem* nav = NavigationSystem::of(world());
  if (!nav || !nav->crowd()) return;
  NavCrowd& c = *nav->crowd();
  id_ = c.add(node().position(), params_);
  if (!id_.valid()) return;
  epoch_ = nav->crowdEpoch();
  c.setStopped(id_, stopped_);
  if (c.isOnMesh(id_)) node().setPosition(c.position(id_));
  // Read back after the snap, otherwise followNode would take the snap for an outside move.
  placed_ = node().position();
}

void NavAgent::leaveCrowd() {
  if (NavCrowd* c = crowd()) c->remove(id_);
  id_ = {};
}

void NavAgent::onEnabled() {
  if (NavigationSystem* nav = NavigationSystem::of(world())) {
    nav->enlist(*this);
    joinCrowd();
  }
}

// The agent stays enlisted with the system while disabled; onDestroyed discharges it.
void NavAgent::onDisabled() {
  leaveCrowd();
}

void NavAgent::onDestroyed() {
  leaveCrowd();
  if (NavigationSystem* nav = NavigationSystem::of(world())) nav->discharge(*this);
}

bool NavAgent::isOnNavMesh() const {
  NavCrowd* c = crowd();
  return c && c->isOnMesh(id_);
}

bool NavAgent::setDestination(Vec3 point) {
  // Catches up with a node moved since the last update, so the route starts from where the node is
  // now.
  followNode();
  NavCrowd* c = crowd();
  return c && c->setDestination(id_, point);
}

std::optional<Vec3> NavAgent::destination() const {
  NavCrowd* c = crowd();
  return c ? c->destination(id_) : std::nullopt;
}

void NavAgent::resetPath() {
  if (NavCrowd* c = crowd()) c->resetPath(id_);
}

bool NavAgent::pathPending() const {
  NavCrowd* c = crowd();
  return c && c->pathPending(id_);
}

bool NavAgent::hasPath() const {
  NavCrowd* c = crowd();
  return c && (c->hasPath(id_) || c->pathPending(id_));
}

float NavAgent::remainingDistance() const {
  NavCrowd* c = crowd();
  // Zero also means not in the crowd, so it does not prove arrival by itself.
  return c ? c->remainingDistance(id_) : 0.0f;
}

bool NavAgent::isStopped() const {
  return stopped_;
}

void NavAgent::setStopped(bool stopped) {
  stopped_ = stopped;
  if (NavCrowd* c = crowd()) c->setStopped(id_, stopped);
}

bool NavAgent::warp(Vec3 point) {
  NavCrowd* c = crowd();
  if (!c || !c->warp(id_, point)) return false;
  node().setPosition(c->position(id_));
  placed_ = node().position();
  return true;
}

Vec3 NavAgent::velocity() const {
  NavCrowd* c = crowd();
  return c ? c->velocity(id_) : Vec3{};
}

void NavAgent::followNode() {
  NavCrowd* c = crowd();
  if (!c) return;
  const Vec3 here = node().position();
  // Small moves leave placed_ alone and so add up: three of 0.0004 make 0.0012, which passes the
  // threshold.
  if ((here - placed_).length() < kMovedBySomeoneElse) return;
  // Someone placed the node (a spawn point, a teleport): take the agent along, keeping its goal.
  const std::optional<Vec3> goal = c->destination(id_);
  if (c->warp(id_, here)) {
    node().setPosition(c->position(id_));
    if (goal) c->setDestination(id_, *goal);
  }
  // Updated even when the warp fails, so the same move is not tried again on every call.
  placed_ = node().position();
}

void NavAgent::placeNode(float dt) {
  NavCrowd* c = crowd();
  if (!c || !c->isOnMesh(id_)) return;
  Node& n = node();
  n.setPosition(c->position(id_));
  placed_ = n.position();
  if (!updateRotation || dt <= 0) return;
  const Vec3 v = c->velocity(id_);
  const Vec3 flat{v.x, 0, v.z};
  // Height is ignored: a velocity of (0.06, 2, 0.05) has a flat length of about 0.08, so the
  // heading stays. This also keeps a zero vector from being normalized.
  if (flat.length() < kTurnSpeed) return;
  const Quat want = Quat::lookRotation(flat.normalized(), Vec3::up());
  // At 120 degrees per second and a dt of 0.02, one call turns at most 2.4 degrees.
  n.setRotation(rotateTowards(n.rotation(), want, angularSpeed * dt));
}

// Crowd settings are exposed through their setters so that edits reach a live agent; the two plain
// fields are read afresh by placeNode.
void NavAgent::describe(TypeBuilder<NavAgent>& t) {
  t.field("angularSpeed", &NavAgent::angularSpeed)
      .limits(FieldRange::atLeast(0))
      .field("updateRotation", &NavAgent::updateRotation)
      .property<float>(
          "speed", [](NavAgent& a) { return a.speed(); },
          [](NavAgent& a, float v) { a.setSpeed(v); })
      .limits(FieldRange::atLeast(0))
      .property<float>(
          "acceleration", [](NavAgent& a) { return a.acceleration(); },
          [](NavAgent& a, float v) { a.setAcceleration(v); })
      .limits(FieldRange::atLeast(0))
      .property<float>(
          "radius", [](NavAgent& a) { return a.radius(); },
          [](NavAgent& a, float v) { a.setRadius(v); })
      .limits(FieldRange::above(0))
      .property<float>(
          "height", [](NavAgent& a) { return a.height(); },
          [](NavAgent& a, float v) { a.setHeight(v); })
      .limits(FieldRange::above(0))
      .property<float>(
          "stoppingDistance", [](NavAgent& a) { return a.stoppingDistance(); },
          [](NavAgent& a, float v) { a.setStoppingDistance(v); })
      .limits(FieldRange::atLeast(0))
      .property<bool>(
          "isStopped", [](NavAgent& a) { return a.isStopped(); },
          [](NavAgent& a, bool v) { a.setStopped(v); })
      .property<bool>("isOnNavMesh", [](NavAgent& a) { return a.isOnNavMesh(); })
      .property<bool>("hasPath", [](NavAgent& a) { return a.hasPath(); })
      .property<bool>("pathPending", [](NavAgent& a) { return a.pathPending(); })
      .property<float>("remainingDistance", [](NavAgent& a) { return a.remainingDistance(); })
      .property<Vec3>("velocity", [](NavAgent& a) { return a.velocity(); })
      .method("ResetPath", &NavAgent::resetPath);
}

OUTPOST_COMPONENT(NavAgent);

}  // namespace outpost
