// Speed of the navigation system: baking a mission-sized map from its collider components, and
// one frame of the crowd moving NavAgent components.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/navigation/NavAgent.h"
#include "platform/engine/navigation/NavigationSystem.h"
#include "platform/engine/physics/BoxCollider.h"

using namespace outpost;

namespace {

// A 200 x 200 m ground with 50 buildings of 6..16 m on a side, laid out on a loose grid.
void buildMap(World& world) {
  SceneObject& ground = world.createObject("ground");
  ground.node().setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>()->setSize({200, 1, 200});
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> jitter(-4, 4), side(6, 16), tall(3, 9), turn(0, 90);
  for (int i = 0; i < 50; ++i) {
    SceneObject& b = world.createObject("building");
    const float x = -80 + float(i % 10) * 18 + jitter(rng);
    const float z = -80 + float(i / 10) * 36 + jitter(rng);
    const float h = tall(rng);
    b.node().setPosition({x, h * 0.5f, z});
    b.node().setRotation(Quat::euler(0, turn(rng), 0));
    b.addComponent<BoxCollider>()->setSize({side(rng), h, side(rng)});
  }
}

// Baking the map without the disk cache (so every iteration bakes).
void BM_SceneBakeMap200mWith50Buildings(benchmark::State& state) {
  LogSinks::get().setEcho(false);
  World world;
  NavigationSystem& nav = NavigationSystem::install(world, {});
  buildMap(world);
  for (auto _ : state) {
    bool ok = nav.bake(world);
    benchmark::DoNotOptimize(ok);
  }
  state.counters["polys"] = double(nav.mesh() ? nav.mesh()->polyCount() : 0);
}
BENCHMARK(BM_SceneBakeMap200mWith50Buildings)->Unit(benchmark::kMillisecond)->Iterations(3);

// One frame with N agents heading across the map: the crowd update and the node placement.
void BM_SceneCrowdFrame(benchmark::State& state) {
  LogSinks::get().setEcho(false);
  World world;
  NavigationSystem& nav = NavigationSystem::install(world, {});
  buildMap(world);
  nav.bake(world);
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> across(-95, 95);
  std::vector<NavAgent*> agents;
  for (int i = 0; i < state.range(0); ++i) {
    SceneObject& o = world.createObject("soldier");
    o.node().setPosition({across(rng), 0, across(rng)});
    auto* a = o.addComponent<NavAgent>();
    a->setSpeed(4);
    a->setDestination({across(rng), 0, across(rng)});
    agents.push_back(a);
  }
  // Let the throttled path requests be served so every agent is walking.
  world.stepFrames(40, 1.0f / 40);
  for (auto _ : state) nav.afterFrame(world);
  int walking = 0;
  for (NavAgent* a : agents) walking += a->hasPath() ? 1 : 0;
  state.counters["walking"] = walking;
}
// 200 frames (5 s of play) keep most agents walking for every measured frame.
BENCHMARK(BM_SceneCrowdFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
