/*
 * Moves the player's capsule from polled input and publishes the state that the view, the
 * footsteps and others read. A frame runs in a fixed order: stance, wished direction and speed,
 * vertical speed, the move itself, then the measured velocity, fall, view height and lean. The
 * later steps depend on the earlier ones, since they use the position after the move. A downed
 * player goes through the same steps with the controls held at zero, and so still falls and comes
 * to rest.
 */
#include "platform/kit/PlayerWalker.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/CharacterBody.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/kit/CameraContract.h"
#include "platform/kit/InputState.h"
#include "platform/kit/KitLocator.h"

namespace outpost {

namespace {
// Held against the ground while standing, so the body follows slopes and steps down.
constexpr float kGroundStick = -1.0f;  // m/s
// Slower than this the player counts as standing still.
constexpr float kMovingSpeed = 0.1f;  // m/s
// Kept between a lean and the wall beside it.
constexpr float kLeanClearance = 0.25f;  // metres

// Drops the vertical part and restores unit length, so a tilted node does not walk slower.
Vec3 flat(Vec3 v) {
  return Vec3{v.x, 0, v.z}.normalized();
}
// Lands on the target exactly instead of swinging around it: from 0.95 towards 1 with a step of
// 0.1 it returns 1.
float moveTowards(float current, float target, float step) {
  if (std::fabs(target - current) <= step) return target;
  return current + (target > current ? step : -step);
}
}  // namespace

PlayerWalker* PlayerWalker::find(World& world) {
  return KitLocator::of(world).walker(world);
}

float PlayerWalker::capsuleHeight() const {
  const CharacterBody* body = capsule.get();
  // Without a body the standing height is reported, whatever the stance.
  return body ? body->height() : standHeight;
}

void PlayerWalker::onWake() {
  // A capsule wired in the scene wins; otherwise the object's own body is used, or one is added.
  // This happens on waking because onStart() already works with it.
  if (!capsule) {
    CharacterBody* body = object().getComponent<CharacterBody>();
    if (!body) body = object().addComponent<CharacterBody>();
    capsule = Ref<CharacterBody>(body);
  }
  viewHeight = standViewHeight;
}

void PlayerWalker::onStart() {
  // Copied once; a later change of the camera's value is not picked up here.
  if (CameraContract* cam = CameraContract::find(world())) followSmoothing = cam->camSmoothSpeed;
  // Falls are measured from the highest point, so a player who starts in the air counts from the
  // starting height.
  fallTop_ = node().position().y;
  // The body must not stumble over the player's own parts (the lean point rides inside it).
  CharacterBody* body = capsule.get();
  PhysicsSystem* physics = world().system<PhysicsSystem>();
  if (!body || !physics) return;
  std::vector<Collider*> own;
  object().getComponentsInChildren(own, true);
  for (Collider* c : own)
    if (c != body && c->handle() && body->handle()) physics->ignoreCollision(*body, *c);
}

void PlayerWalker::onDisabled() {
  // Nothing updates these while the walker is off, so they are cleared to keep readers from seeing
  // the last frame's speed. Stance and lean stay as they were.
  walking = sprinting = moving = jumping = false;
  inputX = inputY = 0;
  velocity = {};
  verticalSpeed_ = 0;
  fallingDistance = 0;
}

void PlayerWalker::setDown(bool down) {
  // The stance flags are left alone, so a player who went down crouched is still crouched after
  // getting up.
  down_ = down;
  if (down) {
    sprinting = walking = false;
    leanAmt = leanPos = 0;
  }
}

bool PlayerWalker::setStance(bool crouch, bool lie) {
  CharacterBody* body = capsule.get();
  const float h = lie ? proneHeight : crouch ? crouchHeight : standHeight;
  // The body is asked first and the flags change only if it agrees, so they keep matching its
  // height. A height within 0.0001 m counts as unchanged and needs no resize. With no body the
  // stance always changes.
  if (body && std::fabs(body->height() - h) > 1e-4f && !body->setHeight(h)) return false;
  crouched = crouch;
  prone = lie;
  return true;
}

void PlayerWalker::updateStance(const InputState* in) {
  if (!in || down_) return;
  // A press toggles its stance; standing up needs headroom, so a refused change keeps the old.
  if (in->crouchPress) setStance(!crouched, false);
  if (in->pronePress) setStance(false, !prone);
}

void PlayerWalker::updateLean(const InputState* in, float dt) {
  float want = 0;
  if (in && !down_ && !sprinting) want = in->leanRightHold ? 1.0f : (in->leanLeftHold ? -1.0f : 0);
  // leanAmt runs from -1 (left) to 1 (right) and returns to 0 at the same pace once the key is
  // released, or on sprinting.
  leanAmt = moveTowards(leanAmt, want, leanSpeed * dt);
  float reach = leanDistance;
  // Leaning never puts the eyes through a wall.
  if (PhysicsSystem* physics = world().system<PhysicsSystem>(); physics && leanAmt != 0) {
    const Vec3 eye = node().position() + Vec3::up() * viewHeight;
    const Vec3 side = flat(node().right()) * (leanAmt > 0 ? 1.0f : -1.0f);
    // The ray looks past the full lean by the clearance, so a wall just beyond it still counts. A
    // wall 0.4 m away leaves a reach of 0.15 m; one nearer than 0.25 m leaves none. As the loop
    // stops at the first foreign hit, the hits have to come nearest first.
    for (const ColliderHit& h : physics->raycastAll(eye, side, leanDistance + kLeanClearance)) {
      Collider* c = h.collider.get();
      if (!c || c->object().isDescendantOf(object()) || &c->object() == &object()) continue;
      reach = std::max(0.0f, h.distance - kLeanClearance);
      break;
    }
  }
  leanPos = leanAmt * reach;
  // If the lean point were the player object itself, placing it would move the whole player, so
  // that case is left out. A direct child is set in local space, anything else in world space.
  if (Node* lean = leanObj.get(); lean && &lean->object() != &object()) {
    if (lean->object().parent() == &object())
      lean->setLocalPosition({leanPos, viewHeight, 0});
    else
      lean->setPosition(node().position() + flat(node().right()) * leanPos +
                        Vec3::up() * viewHeight);
  }
}

void PlayerWalker::onFrame() {
  World& w = world();
  const float dt = w.time().dt;
  if (dt <= 0) return;
  CharacterBody* body = capsule.get();
  InputState* in = object().getComponent<InputState>();
  if (in) in->poll();
  const bool controls = in && !down_;

  updateStance(in);
  inputX = controls ? std::clamp(in->moveX, -1.0f, 1.0f) : 0;
  inputY = controls ? std::clamp(in->moveY, -1.0f, 1.0f) : 0;
  // Sprinting needs forward input, so strafing or backing up stays at walking speed. It is settled
  // after updateStance(), so a crouch pressed this frame already stops it.
  sprinting = controls && in->sprintHold && inputY > 0 && !crouched && !prone && !swimming;
  const float speed = swimming    ? swimSpeed
                      : prone     ? proneSpeed
                      : crouched  ? crouchSpeed
                      : sprinting ? sprintSpeed
                                  : walkSpeed;
  Vec3 wish = flat(node().right()) * inputX + flat(node().forward()) * inputY;
  // Forward and right together give a length of 1.41, which is cut to 1 so that diagonals are not
  // faster. Shorter input, such as a half-pushed stick, keeps its length and walks slower.
  if (wish.length() > 1) wish = wish.normalized();
  Vec3 horizontal = wish * speed;

  if (swimming) {
    verticalSpeed_ = controls && in->jumpPress ? swimSpeed : verticalSpeed_ * 0.9f;
  } else if (grounded && controls && in->jumpPress && !crouched && !prone) {
    verticalSpeed_ = jumpSpeed;
    // Stays on until the player is grounded again with no upward speed left.
    jumping = true;
  } else if (grounded && verticalSpeed_ <= 0) {
    // The test for no upward speed matters just after a jump: the body may still report ground,
    // and the jump would be replaced by this small downward push.
    verticalSpeed_ = kGroundStick;
  } else {
    verticalSpeed_ -= gravity * dt;
  }

  const Vec3 before = node().position();
  if (body && body->inWorld()) {
    // move() is given a distance, so the speeds are multiplied by the frame time.
    const CharacterMover::MoveResult r = body->move((horizontal + Vec3{0, verticalSpeed_, 0}) * dt);
    grounded = r.grounded;
    // Without this the player would hang under the ceiling until gravity had used up the jump.
    if (r.hitCeiling && verticalSpeed_ > 0) verticalSpeed_ = 0;
  } else {
    // With no body in the physics world the player slides level, without collisions or falling,
    // and counts as grounded.
    node().setPosition(before + horizontal * dt);
    grounded = true;
  }
  const Vec3 after = node().position();
  // Taken from the distance really covered, not the wish: walking into a wall gives about 0, and
  // moving turns false.
  velocity = (after - before) / dt;

  if (grounded && verticalSpeed_ <= 0) {
    jumping = false;
    fallingDistance = 0;
    fallTop_ = after.y;
  } else {
    // The top follows the player up, so a fall counts from the peak. Jumping from 3 m, peaking at
    // 4 m and now at 2.5 m gives a fall of 1.5 m.
    fallTop_ = std::max(fallTop_, after.y);
    fallingDistance = fallTop_ - after.y;
  }
  moving = Vec3{velocity.x, 0, velocity.z}.length() > kMovingSpeed;
  walking = moving && !sprinting;

  // Down is tested first because the crouched and prone flags can still be set at that point.
  viewHeight = down_      ? downViewHeight
               : prone    ? proneViewHeight
               : crouched ? crouchViewHeight
                          : standViewHeight;
  // Comes last because it places the lean point from the new position and view height.
  updateLean(in, dt);
}

void PlayerWalker::describe(TypeBuilder<PlayerWalker>& t) {
  // State worked out each frame is read-only. swimming is writable: the frame code reads it but
  // does not set it.
  t.field("walkSpeed", &PlayerWalker::walkSpeed)
      .field("sprintSpeed", &PlayerWalker::sprintSpeed)
      .field("crouchSpeed", &PlayerWalker::crouchSpeed)
      .field("proneSpeed", &PlayerWalker::proneSpeed)
      .field("swimSpeed", &PlayerWalker::swimSpeed)
      .field("jumpSpeed", &PlayerWalker::jumpSpeed)
      .field("gravity", &PlayerWalker::gravity)
      .field("standHeight", &PlayerWalker::standHeight)
      .field("crouchHeight", &PlayerWalker::crouchHeight)
      .field("proneHeight", &PlayerWalker::proneHeight)
      .field("standViewHeight", &PlayerWalker::standViewHeight)
      .field("crouchViewHeight", &PlayerWalker::crouchViewHeight)
      .field("proneViewHeight", &PlayerWalker::proneViewHeight)
      .field("downViewHeight", &PlayerWalker::downViewHeight)
      .field("viewHeightSmooth", &PlayerWalker::viewHeightSmooth)
      .field("leanDistance", &PlayerWalker::leanDistance)
      .field("leanSpeed", &PlayerWalker::leanSpeed)
      .limits(FieldRange::above(0))
      .field("capsule", &PlayerWalker::capsule)
      .field("leanObj", &PlayerWalker::leanObj)
      .field("leanCol", &PlayerWalker::leanCol)
      .field("mainObj", &PlayerWalker::mainObj)
      .readOnly("walking", &PlayerWalker::walking)
      .readOnly("sprinting", &PlayerWalker::sprinting)
      .readOnly("crouched", &PlayerWalker::crouched)
      .readOnly("prone", &PlayerWalker::prone)
      .readOnly("jumping", &PlayerWalker::jumping)
      .field("swimming", &PlayerWalker::swimming)
      .readOnly("moving", &PlayerWalker::moving)
      .readOnly("grounded", &PlayerWalker::grounded)
      .readOnly("fallingDistance", &PlayerWalker::fallingDistance)
      .field("dropTime", &PlayerWalker::dropTime)
      .readOnly("inputX", &PlayerWalker::inputX)
      .readOnly("inputY", &PlayerWalker::inputY)
      .readOnly("leanAmt", &PlayerWalker::leanAmt)
      .readOnly("leanPos", &PlayerWalker::leanPos)
      .readOnly("viewHeight", &PlayerWalker::viewHeight)
      .readOnly("velocity", &PlayerWalker::velocity)
      .property<float>("capsuleHeight", [](PlayerWalker& w) { return w.capsuleHeight(); });
}

OUTPOST_COMPONENT(PlayerWalker);

}  // namespace outpost
