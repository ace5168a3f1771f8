#include "platform/engine/physics/CharacterMover.h"

#include <fmt/format.h>

#include "platform/engine/core/Log.h"
#include "platform/engine/physics/BulletConvert.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace outpost {

namespace {

constexpr int kSlideIterations = 4;
constexpr int kPenetrationIterations = 4;
constexpr float kMinMove = 1e-5f;  ///< Metres; shorter motions are not swept.
// A grazing hit backs off at most this many skin widths along the motion.
constexpr float kMaxBackOffSkins = 4.0f;
// Height above and below a touch point that the ground ray covers, and how far it leans
// past the touch, metres.
constexpr float kGroundRayReach = 0.05f;
constexpr float kGroundRayLean = 0.01f;

Vec3 horizontal(Vec3 v) {
  return {v.x, 0, v.z};
}

}  // namespace

struct CharacterMover::Attempt {
  Vec3 position;
  bool landed = false;  ///< The downward sweep stopped on walkable ground.
  Vec3 ground = Vec3::up();
  bool hitCeiling = false;
  bool hitWall = false;
  bool climbedSteep = false;  ///< A step up ended higher, on nothing walkable.
};

CharacterMover::CharacterMover(PhysicsWorld& world, const Settings& settings, Vec3 position)
    : world_(world), worldAlive_(world.lifetime()), settings_(settings), position_(position) {
  const Settings defaults;
  auto fix = [](const char* field, float& value, float fallback, bool ok) {
    if (ok) return;
    log::error(
        fmt::format("CharacterMover: {} {} is out of range, using {}", field, value, fallback));
    value = fallback;
  };
  Settings& s = settings_;
  fix("radius", s.radius, defaults.radius, std::isfinite(s.radius) && s.radius > 0);
  fix("height", s.height, std::max(defaults.height, 2 * s.radius),
      std::isfinite(s.height) && s.height >= 2 * s.radius);
  fix("stepHeight", s.stepHeight, defaults.stepHeight,
      std::isfinite(s.stepHeight) && s.stepHeight >= 0);
  fix("slopeLimit", s.slopeLimit, defaults.slopeLimit,
      std::isfinite(s.slopeLimit) && s.slopeLimit >= 0 && s.slopeLimit <= 89);
  fix("skinWidth", s.skinWidth, std::min(defaults.skinWidth, s.radius * 0.25f),
      std::isfinite(s.skinWidth) && s.skinWidth > 0 && s.skinWidth <= s.radius * 0.25f);
  fix("groundProbe", s.groundProbe, defaults.groundProbe,
      std::isfinite(s.groundProbe) && s.groundProbe >= 0);
  if (!isFinite(position_)) {
    log::error("CharacterMover: start position is not a number, using the origin");
    position_ = {};
  }
  minGroundY_ = std::cos(s.slopeLimit * kDegToRad);

  ColliderDesc desc;
  desc.shape = ColliderShape::capsule(s.radius, s.height);
  desc.position = position_;
  desc.type = BodyType::Kinematic;
  desc.layer = s.layer;
  desc.user = s.user;
  desc.userId = s.userId;
  collider_ = world_.addCollider(desc);
  if (collider_) probeGround();
}

CharacterMover::~CharacterMover() {
  if (!worldAlive_.expired() && world_.contains(collider_)) world_.removeCollider(collider_);
}

bool CharacterMover::usable(const char* operation) const {
  if (worldAlive_.expired()) {
    log::error(fmt::format("CharacterMover::{}: its physics world is gone", operation));
    return false;
  }
  if (!world_.contains(collider_)) {
    log::error(fmt::format("CharacterMover::{}: its capsule collider is gone", operation));
    return false;
  }
  return true;
}

Vec3 CharacterMover::footPosition() const {
  return position_ - Vec3{0, settings_.height * 0.5f, 0};
}

bool CharacterMover::walkable(Vec3 normal) const {
  return normal.y >= minGroundY_ - 1e-4f;
}

bool CharacterMover::standable(Vec3 centre, Vec3 point, Vec3 normal, float highestGround,
                               Vec3& ground) const {
  if (walkable(normal)) {
    ground = normal;
    return point.y <= highestGround;
  }
  // The rounded bottom touching an edge reports a slanted normal, yet the face beyond the
  // edge may be flat: look at the surface itself, just past the touch point. Its height, not
  // the touch's, decides: Bullet rounds box edges, so an edge is touched below its top.
  const Vec3 lean = horizontal(point - centre).normalized() * kGroundRayLean;
  const Vec3 top = point + lean + Vec3{0, kGroundRayReach, 0};
  auto below = world_.raycast(top, -Vec3::up(), 2 * kGroundRayReach, settings_.collideMask,
                              TriggerQuery::Ignore, collider_);
  if (below && walkable(below->normal) && below->point.y <= highestGround) {
    ground = below->normal;
    return true;
  }
  return false;
}

CharacterMover::MoveResult CharacterMover::move(Vec3 displacement) {
  MoveResult result;
  if (!usable("move")) return result;
  if (!isFinite(displacement)) {
    log::error("CharacterMover::move: displacement is not a number");
    return result;
  }
  const Vec3 before = position_;
  resolvePenetration();

  const bool sideways = horizontal(displacement).lengthSquared() > kMinMove * kMinMove;
  const bool snap = grounded_ && displacement.y <= 0;
  const bool step = snap && sideways && settings_.stepHeight > 0;
  Attempt a = attempt(position_, displacement, step ? settings_.stepHeight : 0, snap);
  // Stepping up must not become a way to climb slopes too steep to walk.
  if (a.climbedSteep) a = attempt(position_, displacement, 0, snap);

  position_ = a.position;
  world_.setPose(collider_, position_, Quat{});
  if (a.landed) {
    grounded_ = true;
    groundNormal_ = a.ground;
  } else {
    probeGround();
  }
  result.moved = position_ - before;
  result.grounded = grounded_;
  result.hitCeiling = a.hitCeiling;
  result.hitWall = a.hitWall;
  return result;
}

CharacterMover::Attempt CharacterMover::attempt(Vec3 start, Vec3 displacement, float stepUp,
                                                bool snap) const {
  const float skin = settings_.skinWidth;
  const uint32_t mask = settings_.collideMask;
  Attempt at;
  Vec3 p = start;
  const float rise = std::max(displacement.y, 0.0f);
  const float drop = std::max(-displacement.y, 0.0f);

  // Up: the caller's rise first, then the step, both cut short by a ceiling.
  float climbed = 0;
  if (const float up = rise + stepUp; up > 0) {
    float travelled = up;
    if (auto hit = world_.sweepCollider(collider_, p, p + Vec3{0, up, 0}, mask)) {
      travelled = std::max(0.0f, hit->distance - skin);
      at.hitCeiling = rise > 0 && travelled < rise;
    }
    p.y += travelled;
    climbed = std::max(0.0f, travelled - rise);
  }

  p = slideAcross(p, horizontal(displacement), at.hitWall);

  // Down: undo the step and fall; while grounded, also reach down a step to keep to the
  // ground on the way down slopes and stairs. Ground may be at most a step above the feet
  // at the start (without a step, as high as the slope limit lets the rounded bottom touch).
  const float lowestTouch = settings_.radius * (1 - minGroundY_);
  const float highestGround =
      start.y - settings_.height * 0.5f + std::max(stepUp, lowestTouch) + settings_.skinWidth;
  const float fall = climbed + drop;
  const float reach = fall + (snap ? settings_.stepHeight : 0);
  if (reach > 0) {
    auto hit = world_.sweepCollider(collider_, p, p - Vec3{0, reach, 0}, mask);
    if (!hit) {
      p.y -= fall;
    } else {
      const float cosine = std::max(hit->normal.y, 1.0f / kMaxBackOffSkins);
      const float travel = std::max(0.0f, hit->distance - skin / cosine);
      const Vec3 centre = p - Vec3{0, hit->distance, 0};
      if (standable(centre, hit->point, hit->normal, highestGround, at.ground)) {
        p.y -= travel;
        at.landed = true;
      } else if (hit->distance <= fall) {
        p.y -= travel;
        p = slideDown(p, fall - travel, highestGround, at.landed, at.ground);
      } else {
        p.y -= fall;
      }
    }
  }
  at.climbedSteep = stepUp > 0 && !at.landed && p.y > start.y + 1e-3f;
  at.position = p;
  return at;
}

Vec3 CharacterMover::slideAcross(Vec3 p, Vec3 motion, bool& hitWall) const {
  const Vec3 intended = motion;
  bool touchedBefore = false;
  for (int i = 0; i < kSlideIterations && motion.lengthSquared() > kMinMove * kMinMove; ++i) {
    auto hit = world_.sweepCollider(collider_, p, p + motion, settings_.collideMask);
    if (!hit) {
      p += motion;
      break;
    }
    hitWall = true;
    // Sideways, everything is a wall: ramps are climbed by stepping, never by sliding up.
    const Vec3 n = horizontal(hit->normal).normalized();
    if (n.lengthSquared() < 0.5f) break;
    const float length = motion.length();
    const Vec3 dir = motion / length;
    const float facing = std::max(-dot(dir, n), 1.0f / kMaxBackOffSkins);
    const float travel = std::max(0.0f, hit->distance - settings_.skinWidth / facing);
    p += dir * travel;
    Vec3 rest = dir * (length - travel);
    rest -= n * dot(rest, n);
    // A second wall turning the slide back into the first is a corner: stop there.
    if (touchedBefore && dot(rest, intended) <= kMinMove) break;
    if (dot(rest, intended) <= 0) break;
    motion = rest;
    touchedBefore = true;
  }
  return p;
}

Vec3 CharacterMover::slideDown(Vec3 p, float distance, float highestGround, bool& landed,
                               Vec3& ground) const {
  Vec3 motion{0, -distance, 0};
  for (int i = 0; i < kSlideIterations && motion.lengthSquared() > kMinMove * kMinMove; ++i) {
    auto hit = world_.sweepCollider(collider_, p, p + motion, settings_.collideMask);
    if (!hit) {
      p += motion;
      break;
    }
    const float length = motion.length();
    const Vec3 dir = motion / length;
    const float facing = std::max(-dot(dir, hit->normal), 1.0f / kMaxBackOffSkins);
    const float travel = std::max(0.0f, hit->distance - settings_.skinWidth / facing);
    p += dir * travel;
    if (standable(p, hit->point, hit->normal, highestGround, ground)) {
      landed = true;
      break;
    }
    Vec3 rest = dir * (length - travel);
    rest -= hit->normal * dot(rest, hit->normal);
    if (rest.y >= 0) break;
    motion = rest;
  }
  return p;
}

void CharacterMover::resolvePenetration() {
  for (int i = 0; i < kPenetrationIterations; ++i) {
    const Vec3 push = world_.separation(collider_, settings_.collideMask);
    if (push.lengthSquared() < kMinMove * kMinMove) return;
    position_ += push + push.normalized() * settings_.skinWidth;
    world_.setPose(collider_, position_, Quat{});
  }
}

void CharacterMover::probeGround() {
  grounded_ = false;
  groundNormal_ = Vec3::up();
  const Vec3 down{0, -(settings_.groundProbe + settings_.skinWidth * 2), 0};
  const uint32_t mask = settings_.collideMask;
  auto hit = world_.sweepCollider(collider_, position_, position_ + down, mask);
  if (!hit) return;
  const Vec3 centre = position_ - Vec3{0, hit->distance, 0};
  const float highestGround = footPosition().y + settings_.stepHeight;
  if (standable(centre, hit->point, hit->normal, highestGround, groundNormal_)) {
    grounded_ = true;
    return;
  }
  // The nearest touch was steep; walkable ground may still lie just beside it.
  auto flat = world_.sweepCollider(collider_, position_, position_ + down, mask,
                                   [this](const PhysicsHit& h) { return walkable(h.normal); });
  if (flat) {
    grounded_ = true;
    groundNormal_ = flat->normal;
  }
}

void CharacterMover::teleport(Vec3 position) {
  if (!usable("teleport")) return;
  if (!isFinite(position)) {
    log::error("CharacterMover::teleport: position is not a number");
    return;
  }
  position_ = position;
  world_.setPose(collider_, position_, Quat{});
  probeGround();
}

bool CharacterMover::setHeight(float height) {
  if (!usable("setHeight")) return false;
  if (!std::isfinite(height) || height < 2 * settings_.radius) {
    log::error(fmt::format("CharacterMover::setHeight: height {} is below twice the radius {}",
                           height, settings_.radius));
    return false;
  }
  const float grow = height - settings_.height;
  if (grow > 0) {
    // Sweeping the capsule up by the growth covers exactly the space the taller one needs.
    auto hit = world_.sweepCollider(collider_, position_, position_ + Vec3{0, grow, 0},
                                    settings_.collideMask);
    if (hit && hit->distance < grow + settings_.skinWidth) return false;
  }
  world_.setShape(collider_, ColliderShape::capsule(settings_.radius, height));
  settings_.height = height;
  position_.y += grow * 0.5f;
  world_.setPose(collider_, position_, Quat{});
  return true;
}

}  // namespace outpost
