/*
 * Adds soldiers at the node over time, under a cap on how many are alive and a limit on how many
 * are ever made. onStart starts the SpawnLoop routine, which calls SpawnAgent whenever there is
 * room; SpawnAgent gets an object from makeAgent or a template copy, fills in the soldier's
 * settings and only then activates it. The soldier list feeds the cap, while a separate count that
 * never goes down feeds the limit.
 */
#include "platform/kit/AgentSpawner.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/scene/Instantiate.h"
#include "platform/kit/SoldierContract.h"
#include "platform/kit/WaypointRoute.h"

namespace outpost {

int AgentSpawner::aliveCount() const {
  // A switched-off soldier stays listed but is not counted, so it frees a place under maxAlive and
  // takes one again if switched back on.
  return int(std::count_if(agents_.begin(), agents_.end(), [](const Ref<SoldierContract>& r) {
    return r && r->isActiveAndEnabled();
  }));
}

void AgentSpawner::onStart() {
  if (spawnOnStart) startRoutine("SpawnLoop");
}

SceneObject* AgentSpawner::copyTemplate(Vec3 position, Quat rotation) {
  SceneObject* original = npcTemplate.get();
  if (!original) {
    log::error("AgentSpawner on '" + object().path() + "' has no template and no maker");
    return nullptr;
  }
  if (original->activeSelf())
    log::warning("AgentSpawner on '" + object().path() +
                 "': an active template wakes its copies before the spawner sets them up");
  return &instantiate(*original, position, rotation);
}

SoldierContract* AgentSpawner::SpawnAgent() {
  World& w = world();
  Vec3 at = node().position();
  if (spawnRadius > 0) {
    const float turn = w.random().range(0.0f, 2 * kPi);
    // The square root spreads soldiers evenly over the disc: with a radius of 4 m a draw of 0.25
    // gives 2 m, and the circle within 2 m holds a quarter of the area.
    const float r = spawnRadius * std::sqrt(w.random().value());
    at += Vec3{std::cos(turn) * r, 0, std::sin(turn) * r};
  }
  SceneObject* o =
      makeAgent ? makeAgent(*this, at, node().rotation()) : copyTemplate(at, node().rotation());
  if (!o) return nullptr;
  SoldierContract* ai = o->getComponentInChildren<SoldierContract>(true);
  if (!ai) {
    log::error("AgentSpawner on '" + object().path() + "': the new soldier has no brain");
    w.destroy(*o);
    return nullptr;
  }
  ai->spawned = true;
  // Only ever switches hunting on, so a soldier made with it already set keeps it.
  if (huntPlayer) ai->huntPlayer = true;
  ai->waypointRoute = waypointRoute;
  ai->firstWaypoint = firstWaypoint;
  ai->walkOnPatrol = false;
  ai->standWatch = false;
  ai->spawner = Ref<AgentSpawner>(this);
  o->setActive(true);
  agents_.emplace_back(ai);
  ++spawnedCount_;
  if (ai->isActiveAndEnabled()) ai->startRoutine(kSpawnRoutine);
  return ai;
}

void AgentSpawner::RemoveAgent(SoldierContract& agent) {
  std::erase_if(agents_, [&](const Ref<SoldierContract>& r) { return !r || r.get() == &agent; });
}

Routine AgentSpawner::SpawnLoop() {
  // Soldiers made by calling SpawnAgent directly count towards the total too.
  while (totalToSpawn < 0 || spawnedCount_ < totalToSpawn) {
    std::erase_if(agents_, [](const Ref<SoldierContract>& r) { return !r; });
    // At the cap the loop waits and looks again after the delay; a spawn that fails ends the loop
    // instead of repeating the same error.
    if (aliveCount() < maxAlive && !SpawnAgent()) co_return;
    // The floor keeps a delay of 0 from spawning without a pause: at most 20 soldiers a second.
    co_await seconds(std::max(0.05f, spawnDelay));
  }
}

void AgentSpawner::describe(TypeBuilder<AgentSpawner>& t) {
  t.field("huntPlayer", &AgentSpawner::huntPlayer)
      .field("waypointRoute", &AgentSpawner::waypointRoute)
      .field("firstWaypoint", &AgentSpawner::firstWaypoint)
      .field("maxAlive", &AgentSpawner::maxAlive)
      .limits(FieldRange::atLeast(0))
      .field("totalToSpawn", &AgentSpawner::totalToSpawn)
      .field("spawnDelay", &AgentSpawner::spawnDelay)
      .limits(FieldRange::atLeast(0))
      .field("spawnRadius", &AgentSpawner::spawnRadius)
      .limits(FieldRange::atLeast(0))
      .field("spawnOnStart", &AgentSpawner::spawnOnStart)
      .field("npcTemplate", &AgentSpawner::npcTemplate)
      .property<int>("spawnedCount", [](AgentSpawner& s) { return s.spawnedCount(); })
      .property<int>("aliveCount", [](AgentSpawner& s) { return s.aliveCount(); })
      .method("SpawnAgent", &AgentSpawner::spawnOne)
      .method("SpawnLoop", &AgentSpawner::SpawnLoop);
}

OUTPOST_COMPONENT(AgentSpawner);

}  // namespace outpost
