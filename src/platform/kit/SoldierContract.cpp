/*
 * Gives the default behaviour behind the soldier fields that the kit shares: where the eyes are,
 * how a move order is noted and how a voice clip is sounded. A move order is only written into
 * fields, for the derived soldier's routines to act on later. Voice clips go to an emitter when
 * one is linked and otherwise become a one-shot at the eyes.
 */
#include "platform/kit/SoldierContract.h"

#include "platform/engine/audio/SoundEmitter.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/kit/AgentSpawner.h"
#include "platform/kit/KitSounds.h"
#include "platform/kit/WaypointRoute.h"

namespace outpost {

// Adds the height along world up, not the node's own up axis, so a tilted body still has its eyes
// straight above the node: with the node at y 2.0 and eyeHeight 0.4 the point is at y 2.4.
Vec3 SoldierContract::eyePoint() const {
  return node().position() + Vec3::up() * eyeHeight;
}

// Starts no movement itself. The ordered spot replaces the old post, so the previous startPosition
// is lost unless the caller kept it.
void SoldierContract::GoToPosition(Vec3 position, bool runToPos) {
  orderedMove = runToPos;
  startPosition = position;
}

void SoldierContract::playVoice(const std::string& clip) {
  // The link is tested for each clip, so a soldier whose emitter is unset or gone still speaks.
  if (SoundEmitter* voice = vocalFx.get())
    voice->PlayOnce(clip);
  else
    KitSounds::play(*this, "voice", clip, eyePoint());
}

void SoldierContract::stopVoice() {
  if (SoundEmitter* voice = vocalFx.get()) voice->Stop();
}

void SoldierContract::describe(TypeBuilder<SoldierContract>& t) {
  t.field("factionNum", &SoldierContract::factionNum)
      .field("eyeHeight", &SoldierContract::eyeHeight)
      .field("sneakRangeMod", &SoldierContract::sneakRangeMod)
      .field("heardPlayer", &SoldierContract::heardPlayer)
      .field("playerIsBehind", &SoldierContract::playerIsBehind)
      .field("huntPlayer", &SoldierContract::huntPlayer)
      .field("playerAttacked", &SoldierContract::playerAttacked)
      .field("ignoreFriendlyFire", &SoldierContract::ignoreFriendlyFire)
      .field("target", &SoldierContract::target)
      .field("TargetAIComponent", &SoldierContract::TargetAIComponent)
      .field("targetEyeHeight", &SoldierContract::targetEyeHeight)
      .field("lastVisibleTargetPosition", &SoldierContract::lastVisibleTargetPosition)
      .field("attackedTime", &SoldierContract::attackedTime)
      .field("damaged", &SoldierContract::damaged)
      .field("attackTime", &SoldierContract::attackTime)
      .field("spawned", &SoldierContract::spawned)
      .field("standWatch", &SoldierContract::standWatch)
      .field("walkOnPatrol", &SoldierContract::walkOnPatrol)
      .field("waypointRoute", &SoldierContract::waypointRoute)
      .field("firstWaypoint", &SoldierContract::firstWaypoint)
      .field("spawner", &SoldierContract::spawner)
      .field("startPosition", &SoldierContract::startPosition)
      .field("followPlayer", &SoldierContract::followPlayer)
      .field("followOnUse", &SoldierContract::followOnUse)
      .field("leadPlayer", &SoldierContract::leadPlayer)
      .field("orderedMove", &SoldierContract::orderedMove)
      .field("vocalFx", &SoldierContract::vocalFx)
      .field("moveToFx1", &SoldierContract::moveToFx1)
      .field("moveToFx2", &SoldierContract::moveToFx2)
      .method("CommandNPC", &SoldierContract::CommandNPC);
}

OUTPOST_COMPONENT(SoldierContract);

}  // namespace outpost
