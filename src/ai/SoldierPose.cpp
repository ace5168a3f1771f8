/*
 * Poses a soldier model's legs, arms and rifle by code each late frame, from the "AnimState"
 * number held by the Animator on the same object. The state picks a leg swing and one of three
 * rifle holds: rest, carry or aimed. The hold is worked out first, the arms are turned to reach
 * it, and the rifle is then placed relative to the right arm. Each limb caches its object and the
 * last values written, so an unchanged pose costs no node writes.
 */
#include "ai/SoldierPose.h"

#include <cmath>

#include "platform/engine/animation/AnimationGraphs.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/SoldierContract.h"

namespace outpost {

namespace {
// Held across the chest on the move: muzzle up and to the left.
const Vec3 kCarryAt{0.04f, 1.12f, 0.3f};
const Vec3 kCarryAim{-0.55f, 0.45f, 0.7f};
// At rest: low, muzzle down and ahead.
const Vec3 kRestAt{0.12f, 1.0f, 0.3f};
const Vec3 kRestAim{-0.25f, -0.45f, 0.85f};
constexpr float kHandSpan = 0.2f;  // metres from the rifle's middle to either hand
}  // namespace

void SoldierPose::registerGraph() {
  if (AnimationGraphs::contains(kGraph)) return;
  using G = AnimationGraph;
  G g;
  g.name = kGraph;
  g.parameters = {{"AnimState", G::ParameterKind::Int, 0},
                  {"Attack", G::ParameterKind::Trigger, 0}};
  g.states = {{"idle", 1, true, 1},
              {"walk", 1, true, 1},
              {"run", 0.6f, true, 1},
              {"attack", 0.7f, false, 1}};
  const char* names[] = {"idle", "walk", "run", "attack"};
  // The index is the AnimState value, so the order of names must match kIdle to kAttack in AI: 2
  // leads to "run".
  for (int i = 0; i < 4; ++i)
    g.transitions.push_back({"", names[i], {{"AnimState", G::Check::Equals, double(i)}}, {}});
  // The trigger reaches "attack" whatever AnimState holds, but the rifle is raised only by
  // AnimState 3.
  g.transitions.push_back({"", "attack", {{"Attack", G::Check::IsSet, 0}}, {}});
  AnimationGraphs::registerGraph(kGraph, std::move(g));
}

void SoldierPose::onWake() {
  registerGraph();
}

bool SoldierPose::dead() const {
  const SceneObject* body = object().parent();
  // With a parent, only the parent is asked for health; the model's own object counts only when it
  // has no parent.
  const CharacterHealth* health =
      body ? body->getComponent<CharacterHealth>() : object().getComponent<CharacterHealth>();
  return health && health->isDead();
}

void SoldierPose::onLateFrame() {
  if (!animator_) animator_ = Ref<Animator>(object().getComponent<Animator>());
  Animator* anim = animator_.get();
  if (!anim) return;
  // Looked up once, even if nothing is found; without a soldier, state 3 falls through to the rest
  // hold.
  if (!soldierLooked_) {
    soldierLooked_ = true;
    soldier_ = Ref<SoldierContract>(object().getComponentInParent<SoldierContract>());
  }
  int state = anim->getInt("AnimState");
  if (state == 3 && dead()) state = 0;  // a body lets its rifle drop to its side
  const float dt = world().time().dt;
  const float swing = state == 2 ? runSwing : (state == 1 ? walkSwing : 0.0f);
  phase_ += dt * stepRate * (state == 2 ? 2.0f : 1.0f) * 6.2831853f;
  // One subtraction is enough as long as a frame advances the phase by less than a full turn.
  if (phase_ > 6.2831853f) phase_ -= 6.2831853f;
  const float s = std::sin(phase_) * swing;
  swingLeg(limbs_[LegL], s);
  swingLeg(limbs_[LegR], -s);

  const SoldierContract* soldier = soldier_.get();
  if (state == 3 && soldier) {
    // Raised to the shoulder and pointed at the point its shots go to.
    Vec3 aim = node().inverseTransformPoint(soldier->lastVisibleTargetPosition) - shoulderGun;
    const float yaw = std::atan2(aim.x, aim.z) * kRadToDeg;
    // Yaw is measured from the model's +z: an aim of (1, 0, 1) gives 45 degrees. A near-zero aim
    // has no usable direction, so it is replaced too.
    if (std::fabs(yaw) > maxAimYaw || aim.lengthSquared() < 1e-4f) {
      // Too far round to aim yet: straight ahead until the turn brings it in front.
      aim = {0, 0, 1};
    }
    holdGun(shoulderGun, aim);
  } else if (state == 1 || state == 2) {
    holdGun(kCarryAt, kCarryAim);
  } else {
    holdGun(kRestAt, kRestAim);
  }
}

SceneObject* SoldierPose::find(Limb& limb) {
  SceneObject* o = limb.object.get();
  if (o) return o;
  o = object().find(limb.name);
  if (!o) return nullptr;
  limb.object = Ref<SceneObject>(o);
  // NaN equals nothing, itself included, so a newly found object gets its first pose written
  // whatever it is.
  limb.rotation = Quat{NAN, NAN, NAN, NAN};
  limb.position = Vec3{NAN, NAN, NAN};
  return o;
}

void SoldierPose::pose(Limb& limb, Quat rotation) {
  SceneObject* o = find(limb);
  if (!o || rotation == limb.rotation) return;
  o->node().setLocalRotation(rotation);
  limb.rotation = rotation;
}

void SoldierPose::swingLeg(Limb& limb, float pitch) {
  pose(limb, Quat::euler(pitch, 0, 0));
}

void SoldierPose::pointArm(Limb& arm, Vec3 hand) {
  SceneObject* o = find(arm);
  if (!o) return;
  // An arm hangs along its own -y from the shoulder.
  const Vec3 reach = hand - o->node().localPosition();
  if (reach.lengthSquared() < 1e-6f) return;
  pose(arm, Quat::fromTo({0, -1, 0}, reach));
}

void SoldierPose::holdGun(Vec3 at, Vec3 aim) {
  const Vec3 along = aim.normalized();
  // The right hand holds the rear and the left the front: a rifle at z 0.3 aimed along +z puts
  // them at z 0.1 and 0.5.
  pointArm(limbs_[ArmR], at - along * kHandSpan);
  pointArm(limbs_[ArmL], at + along * kHandSpan);
  Limb& gun = limbs_[Gun];
  SceneObject* g = find(gun);
  SceneObject* arm = limbs_[ArmR].object.get();
  // The conversion below holds only for a rifle parented directly to the right arm.
  if (!g || !arm || g->parent() != arm) return;
  // Wanted in the model's space; set in the arm's, which carries it.
  const Node& shoulder = arm->node();
  // Read after pointArm has turned the arm; an earlier rotation would leave the rifle lagging
  // behind the hand. The conjugate undoes a unit rotation.
  const Quat toArm = shoulder.localRotation().conjugate();
  const Quat rotation = toArm * Quat::lookRotation(along);
  const Vec3 position = toArm * (at - shoulder.localPosition());
  if (!(position == gun.position)) {
    g->node().setLocalPosition(position);
    gun.position = position;
  }
  pose(gun, rotation);
}

void SoldierPose::describe(TypeBuilder<SoldierPose>& t) {
  t.field("walkSwing", &SoldierPose::walkSwing)
      .field("runSwing", &SoldierPose::runSwing)
      .field("stepRate", &SoldierPose::stepRate)
      .field("shoulderGun", &SoldierPose::shoulderGun)
      .field("maxAimYaw", &SoldierPose::maxAimYaw);
}

OUTPOST_COMPONENT(SoldierPose);

}  // namespace outpost
