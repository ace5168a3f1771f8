// The part of a non-player soldier that the kit reads and writes: faction, eyes, target,
// hearing and hit memory, spawn settings, follower state. The game's soldier brain derives
// from it and owns the behaviour; the kit's health, roster, weapon, spawner and use control
// work through these fields alone.
#pragma once

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Node.h"

namespace outpost {

class AgentSpawner;
class WaypointRoute;

class SoldierContract : public Component {
 public:
  // --- Side and senses
  int factionNum = 1;               ///< 1 the player's side, 2 enemies, 3 hostile to all.
  float eyeHeight = 0.4f;           ///< Metres above the node along world up: eyes and muzzle.
  float sneakRangeMod = 0.4f;       ///< Share of range at which a crouching player is noticed.
  bool heardPlayer = false;         ///< The player's shot was heard.
  bool playerIsBehind = false;      ///< The last sight test found the player behind the soldier.
  bool huntPlayer = false;          ///< Always targets and chases the player.
  bool playerAttacked = false;      ///< The player hurt this ally; it treats the player as hostile.
  bool ignoreFriendlyFire = false;  ///< Hits from the player do not turn it against the player.

  // --- Target
  Ref<Node> target;  ///< The player's node, the lean point, or a soldier's node.
  Ref<SoldierContract> TargetAIComponent;  ///< The target soldier; empty for the player.
  float targetEyeHeight = 0;               ///< Metres above the target's node, along its up axis.
  Vec3 lastVisibleTargetPosition;          ///< Where it turns, runs and aims to, world space.

  // --- Hit memory and attacks (seconds of game time)
  double attackedTime = -16;  ///< Time of the last hit taken.
  bool damaged = false;       ///< Its health switched the target to an attacker.
  double attackTime = -16;    ///< Busy attacking until this time.

  // --- Spawning and routes
  bool spawned = false;  ///< Made by a spawner, which starts its spawn routine.
  bool standWatch = false;
  bool walkOnPatrol = true;
  Ref<WaypointRoute> waypointRoute;
  int firstWaypoint = 1;      ///< One-based number of the first waypoint. [1..waypoints]
  Ref<AgentSpawner> spawner;  ///< The spawner that made it, if any.
  Vec3 startPosition;         ///< The post it guards; where an ordered move goes.

  // --- Following the player
  bool followPlayer = false;
  bool followOnUse = false;  ///< The player's use control toggles following.
  bool leadPlayer = false;   ///< Ignores the player's move-to-spot order.
  bool orderedMove = false;
  std::string moveToFx1, moveToFx2;  ///< Replies to a move-to-spot order (clip asset paths).

  // The point others look and aim at on this soldier.
  Vec3 eyePoint() const;

  // Go to `position` (running when asked); the behaviour routines take it from there.
  virtual void GoToPosition(Vec3 position, bool runToPos);
  // The player pressed use while aiming at this soldier.
  virtual void CommandNPC() {}
  // The soldier's voice: the brain owns the emitter; by default a one-shot at the soldier.
  virtual void playVoice(const std::string& clip);
  virtual void stopVoice() {}

  static void describe(TypeBuilder<SoldierContract>& t);
};

}  // namespace outpost
