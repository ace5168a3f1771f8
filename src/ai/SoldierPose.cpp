#include "ai/SoldierPose.h"

#include <cmath>

#include "platform/engine/animation/AnimationGraphs.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"

namespace outpost {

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
  for (int i = 0; i < 4; ++i)
    g.transitions.push_back({"", names[i], {{"AnimState", G::Check::Equals, double(i)}}, {}});
  g.transitions.push_back({"", "attack", {{"Attack", G::Check::IsSet, 0}}, {}});
  AnimationGraphs::registerGraph(kGraph, std::move(g));
}

void SoldierPose::onWake() {
  registerGraph();
}

void SoldierPose::onLateFrame() {
  if (!animator_) animator_ = Ref<Animator>(object().getComponent<Animator>());
  Animator* anim = animator_.get();
  if (!anim) return;
  const int state = anim->getInt("AnimState");
  const float dt = world().time().dt;
  const float swing = state == 2 ? runSwing : (state == 1 ? walkSwing : 0.0f);
  phase_ += dt * stepRate * (state == 2 ? 2.0f : 1.0f) * 6.2831853f;
  if (phase_ > 6.2831853f) phase_ -= 6.2831853f;
  const float s = std::sin(phase_) * swing;
  pose(limbs_[0], s);
  pose(limbs_[1], -s);
  // Arms hold the gun up while attacking, swing opposite the legs otherwise.
  pose(limbs_[2], state == 3 ? -80.0f : -s * 0.6f);
  pose(limbs_[3], state == 3 ? -80.0f : s * 0.6f);
}

void SoldierPose::pose(Limb& limb, float pitch) {
  SceneObject* o = limb.object.get();
  if (!o) {
    o = object().find(limb.name);
    if (!o) return;
    limb.object = Ref<SceneObject>(o);
    limb.pitch = NAN;
  }
  if (pitch == limb.pitch) return;
  o->node().setLocalEulerAngles({pitch, 0, 0});
  limb.pitch = pitch;
}

void SoldierPose::describe(TypeBuilder<SoldierPose>& t) {
  t.field("walkSwing", &SoldierPose::walkSwing)
      .field("runSwing", &SoldierPose::runSwing)
      .field("stepRate", &SoldierPose::stepRate);
}

OUTPOST_COMPONENT(SoldierPose);

}  // namespace outpost
