/*
 * Turns shots and landings into a rotation kick for the camera. Each frame compares the weapon's
 * last fire time and CameraControl's landStartTime with the values seen a frame before and
 * triggers the animator when one has grown. The animator only supplies the state and its phase;
 * the kick itself is computed here and added to the view by CameraControl's firstPersonView.
 */
#include "camera/CameraKick.h"

#include <cmath>
#include <numbers>

#include "camera/CameraControl.h"
#include "platform/engine/animation/AnimationGraphs.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponUnit.h"

namespace outpost {

void CameraKick::registerGraph() {
  using G = AnimationGraph;
  G g;
  g.name = kGraph;
  g.parameters = {{"Fire", G::ParameterKind::Trigger, 0}, {"Land", G::ParameterKind::Trigger, 0}};
  g.states = {{"Idle", 1.0f, true, 1}, {"Fire", 0.15f, false, 1}, {"Land", 0.3f, false, 1}};
  g.entryState = "Idle";
  g.transitions = {
      {"", "Fire", {{"Fire", G::Check::IsSet, 0}}, std::nullopt},
      {"", "Land", {{"Land", G::Check::IsSet, 0}}, std::nullopt},
      {"Fire", "Idle", {}, 1.0f},
      {"Land", "Idle", {}, 1.0f},
  };
  AnimationGraphs::registerGraph(kGraph, std::move(g));
}

void CameraKick::onWake() {
  // The graph is registered under a shared name, so later instances find it and skip this.
  if (!AnimationGraphs::contains(kGraph)) registerGraph();
  Animator* animator = object().getComponent<Animator>();
  if (!animator) animator = object().addComponent<Animator>();
  // An animator that already has a graph keeps it; onFrame still looks for states named Fire and
  // Land in it.
  if (animator->graph.empty() && animator->graphJson.empty()) animator->graph = kGraph;
}

void CameraKick::onFrame() {
  auto* camera = object().getComponent<CameraControl>();
  auto* animator = object().getComponent<Animator>();
  if (!camera || !animator) return;

  const SceneObject* weapons = camera->weaponObj.get();
  const WeaponInventory* inventory = weapons ? weapons->getComponent<WeaponInventory>() : nullptr;
  const WeaponUnit* unit = inventory && inventory->count() > 0 ? inventory->current() : nullptr;
  // With no weapon in hand the seen time stands in for the fire time, so nothing triggers.
  const double fired = unit ? unit->lastFireTime : seenFireTime_;
  // The first look only learns the times, so a scene does not start with a shot's kick.
  if (primed_ && fired > seenFireTime_) animator->SetTrigger("Fire");
  if (primed_ && camera->landStartTime > seenLandTime_) animator->SetTrigger("Land");
  seenFireTime_ = fired;
  seenLandTime_ = camera->landStartTime;
  primed_ = true;

  // The shot's kick is strongest at once and fades evenly: -0.6 becomes -0.3 at half phase. The
  // landing's swells and ebbs: 0.5 gives about 0.35 at a quarter, 0.5 at half and 0 at the end.
  const float p = animator->phase();
  if (animator->isInState("Fire"))
    camera->CameraAnglesAnim = fireKick * (1 - p);
  else if (animator->isInState("Land"))
    camera->CameraAnglesAnim = landKick * std::sin(p * std::numbers::pi_v<float>);
  else  // a kick that just ended leaves no remainder until the camera's own reset
    camera->CameraAnglesAnim = Vec3::zero();
}

void CameraKick::describe(TypeBuilder<CameraKick>& t) {
  t.field("fireKick", &CameraKick::fireKick).field("landKick", &CameraKick::landKick);
}

OUTPOST_COMPONENT(CameraKick);

}  // namespace outpost
