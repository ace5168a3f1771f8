/*
 * Turns a press of use into one action by casting a ray along the view and letting the first thing
 * hit, other than the player, decide. onFrame polls the input and calls use, which scenes can also
 * call as "Use". A pickup or ally within reach is used; a hit on anything else, near or far,
 * becomes a move order for the followers.
 */
#include "platform/kit/PlayerUse.h"

#include <string>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/kit/AgentRoster.h"
#include "platform/kit/CameraContract.h"
#include "platform/kit/HealthPickup.h"
#include "platform/kit/InputState.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/SoldierContract.h"

namespace outpost {

std::string PlayerUse::use() {
  World& w = world();
  PhysicsSystem* physics = w.system<PhysicsSystem>();
  if (!physics) return {};
  // The view looks where the player aims; without a camera, the eyes do.
  Vec3 origin, dir;
  // In third person the camera is away from the eyes, so the ray then starts at the player
  // instead.
  if (CameraContract* cam = CameraContract::find(w); cam && !cam->thirdPersonActive) {
    origin = cam->node().position();
    dir = cam->node().forward();
  } else {
    const PlayerWalker* walker = object().getComponent<PlayerWalker>();
    origin = node().position() + Vec3::up() * (walker ? walker->viewHeight : 0.75f);
    dir = node().forward();
  }
  // Relies on the hits coming nearest first: the first one not skipped settles the result, and
  // every path after it returns.
  for (const ColliderHit& h : physics->raycastAll(origin, dir, orderRange, useMask)) {
    Collider* c = h.collider.get();
    if (!c) continue;
    SceneObject& hit = c->object();
    // The ray starts within the player's own colliders, such as the ball on the lean point, so
    // these must not count as hits.
    if (&hit == &object() || hit.isDescendantOf(object())) continue;
    if (h.distance <= reach) {
      if (auto* pickup = hit.getComponentInParent<HealthPickup>()) {
        if (auto* vitals = object().getComponent<PlayerVitals>()) pickup->PickUp(*vitals);
        return "pickup";
      }
      if (auto* ally = hit.getComponentInParent<SoldierContract>()) {
        if (ally->factionNum == 1 && ally->followOnUse && ally->isActiveAndEnabled()) {
          ally->CommandNPC();
          return "command";
        }
        // A soldier in reach who takes no command still ends the use, so no order is sent to the
        // spot where he stands.
        return {};
      }
    }
    // Only reached beyond reach: a pickup 5 m away, with a reach of 2.5, is neither taken nor made
    // a target for the followers.
    if (hit.getComponentInParent<SoldierContract>() || hit.getComponentInParent<HealthPickup>())
      return {};
    if (AgentRoster* roster = AgentRoster::find(w)) {
      roster->MoveFollowers(h.point);
      return "order";
    }
    return {};
  }
  return {};
}

void PlayerUse::onFrame() {
  InputState* in = object().getComponent<InputState>();
  const PlayerVitals* vitals = object().getComponent<PlayerVitals>();
  // A player without vitals counts as alive; a dead one, or stopped time, ignores the control.
  if (!in || (vitals && vitals->isDead()) || world().time().dt <= 0) return;
  in->poll();
  if (in->usePress) use();
}

void PlayerUse::describe(TypeBuilder<PlayerUse>& t) {
  t.field("reach", &PlayerUse::reach)
      .field("orderRange", &PlayerUse::orderRange)
      .field("useMask", &PlayerUse::useMask)
      .method("Use", &PlayerUse::useFromScene);
}

OUTPOST_COMPONENT(PlayerUse);

}  // namespace outpost
