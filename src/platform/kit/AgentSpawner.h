// Brings soldiers into the scene at its node, a few at a time: each new soldier gets the
// spawner's settings (hunting, route, first waypoint) and its spawn routine is started by name.
// How a soldier is made (a template copy) is the `makeAgent` function the scene or game sets.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace outpost {

class SceneObject;
class SoldierContract;
class WaypointRoute;

class AgentSpawner : public Component {
 public:
  static constexpr const char* kSpawnRoutine = "SpawnNPC";

  bool huntPlayer = false;  ///< Spawned soldiers hunt the player.
  Ref<WaypointRoute> waypointRoute;
  int firstWaypoint = 1;         ///< One-based.
  int maxAlive = 3;              ///< Soldiers of this spawner alive at once. [>= 0]
  int totalToSpawn = 5;          ///< Soldiers over its life; -1 = no limit.
  float spawnDelay = 2.0f;       ///< Seconds between spawns. [>= 0]
  float spawnRadius = 0;         ///< Metres around the node a soldier may appear. [>= 0]
  bool spawnOnStart = true;      ///< Starts spawning when the scene starts.
  Ref<SceneObject> npcTemplate;  ///< What `makeAgent` copies; the scene's business.

  // Makes one soldier's object at a place and returns it inactive (so that the settings are in
  // before it wakes), or null. It must carry a soldier brain deriving from SoldierContract.
  std::function<SceneObject*(AgentSpawner&, Vec3 position, Quat rotation)> makeAgent;

  int spawnedCount() const { return spawnedCount_; }
  int aliveCount() const;
  const std::vector<Ref<SoldierContract>>& spawnedAgents() const { return agents_; }

  // Makes one soldier now; null when it cannot.
  SoldierContract* SpawnAgent();
  // A soldier of this spawner died (its health calls this).
  void RemoveAgent(SoldierContract& agent);
  Routine SpawnLoop();

  void onStart() override;
  static void describe(TypeBuilder<AgentSpawner>& t);

 private:
  void spawnOne() { SpawnAgent(); }

  std::vector<Ref<SoldierContract>> agents_;
  int spawnedCount_ = 0;
};

}  // namespace outpost
