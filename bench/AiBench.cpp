// Cost of the soldiers per frame: their routines, perception rays, roster searches and the
// crowd, for guards and patrols on a square map with buildings, half of them chasing a player
// who runs in circles round the middle, over 60 s of game time. Besides the cost it counts how
// many soldiers walk and how many crowd round the player, since a bigger garrison means a bigger
// throng there.
//
// The garrison grows at a constant density: 100 soldiers on 200 x 200 m with 50 buildings, and
// 1,000 on 632 x 632 m (ten times the area) with 500 buildings laid out the same way. 1,000
// soldiers on the 200 m map is the stress case, ten times as dense.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "ai/AI.h"
#include "ai/SoldierPose.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/navigation/NavAgent.h"
#include "platform/engine/navigation/NavigationSystem.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/render/SceneCamera.h"
#include "platform/kit/AgentRoster.h"
#include "platform/kit/AgentWeapon.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/PlayerRig.h"
#include "platform/kit/WaypointRoute.h"

using namespace outpost;

namespace {

constexpr float kDt = 1.0f / 40.0f;

// Buildings on a loose grid of cells about 18 x 36 m over the middle nine tenths of the map: 50
// on the 200 m map, and as many more as the area grows.
void buildMap(World& world, std::mt19937& rng, float mapSide) {
  SceneObject& ground = world.createObject("ground");
  ground.node().setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>()->setSize({mapSide, 1, mapSide});
  const float scale = mapSide / 200;
  const int buildings = int(std::lround(50 * scale * scale));
  const int columns = int(std::lround(10 * scale));
  const int rows = (buildings + columns - 1) / columns;
  const float dx = 0.9f * mapSide / float(columns), dz = 0.9f * mapSide / float(rows);
  std::uniform_real_distribution<float> jitter(-4, 4), side(6, 14), tall(3, 9);
  for (int i = 0; i < buildings; ++i) {
    SceneObject& b = world.createObject("building");
    const float h = tall(rng);
    b.node().setPosition({-0.4f * mapSide + float(i % columns) * dx + jitter(rng), h * 0.5f,
                          -0.4f * mapSide + float(i / columns) * dz + jitter(rng)});
    b.addComponent<BoxCollider>()->setSize({side(rng), h, side(rng)});
  }
}

void soldier(World& world, Vec3 feet, WaypointRoute* route, bool chaser) {
  SceneObject& o = world.createObject("Soldier");
  o.setActive(false);
  o.setLayer(13);
  o.node().setPosition(feet);
  auto* body = o.addComponent<CapsuleCollider>();
  body->isStatic = false;
  body->setRadius(0.35f);
  body->center = {0, 0.9f, 0};
  body->rebuild();
  o.addComponent<NavAgent>();
  o.addComponent<CharacterHealth>()->hitPoints = 1e9f;
  o.addComponent<AgentWeapon>()->damage = 0;
  SceneObject& model = world.createObject("Model", &o);
  model.addComponent<SoldierPose>();
  model.addComponent<Animator>()->graph = SoldierPose::kGraph;
  auto* ai = o.addComponent<AI>();
  ai->factionNum = 2;
  ai->eyeHeight = 1.6f;
  ai->objectWithAnims = Ref<Node>(&model.node());
  ai->huntPlayer = chaser;
  if (route) ai->waypointRoute = Ref<WaypointRoute>(route);
  o.setActive(true);
}

// Pairs of soldiers (each pair once) nearer than 10 cm to one another.
std::vector<std::pair<const AI*, const AI*>> onOneSpot(World& world) {
  std::vector<std::pair<const AI*, const AI*>> pairs;
  const std::vector<AI*> all = world.findAll<AI>();
  for (std::size_t i = 0; i < all.size(); ++i)
    for (std::size_t j = i + 1; j < all.size(); ++j)
      if (distance(all[i]->node().position(), all[j]->node().position()) < 0.1f)
        pairs.emplace_back(all[i], all[j]);
  return pairs;
}

void BM_AiSoldiersFor60s(benchmark::State& state) {
  LogSinks::get().setEcho(false);
  const int count = int(state.range(0));
  const float mapSide = float(state.range(1));
  double total = 0;
  int frames = 0;
  double walking = 0, nearPlayer = 0;
  int samples = 0, stuck = 0;
  std::vector<std::pair<const AI*, const AI*>> before;
  for (auto _ : state) {
    World world;
    PhysicsSystem::install(world);
    NavigationSystem& nav = NavigationSystem::install(world, {});
    std::mt19937 rng(7);
    buildMap(world, rng, mapSide);
    world.createObject(AgentRoster::kObjectName).addComponent<AgentRoster>();
    PlayerRig rig = PlayerRig::build(world, {0, 0, 0});
    rig.camera->setTag(SceneCamera::kMainTag);
    rig.camera->addComponent<SceneCamera>();
    nav.bake(world);

    // One patrol route for every 25 patrols, each somewhere else on the map: a bigger garrison
    // walks more routes rather than packing ever more soldiers onto one.
    std::uniform_real_distribution<float> place(-0.475f * mapSide, 0.475f * mapSide);
    std::vector<WaypointRoute*> routes;
    for (int r = 0; r < std::max(1, count / 100); ++r) {
      SceneObject& routeObj = world.createObject("Route");
      auto* route = routeObj.addComponent<WaypointRoute>();
      const Vec3 start = r == 0 ? Vec3{-20, 0, 40} : Vec3{place(rng), 0, place(rng)};
      for (int i = 0; i < 4; ++i) {
        SceneObject& w = world.createObject("W", &routeObj);
        w.node().setPosition(start + Vec3{13.0f * float(i), 0, 0});
        route->waypoints.emplace_back(&w.node());
      }
      routes.push_back(route);
    }
    for (int i = 0; i < count; ++i) {
      WaypointRoute* route = i % 4 == 1 ? routes.at(std::size_t(i / 4) % routes.size()) : nullptr;
      soldier(world, {place(rng), 0, place(rng)}, route, i % 2 == 0);
    }
    world.stepFrames(40, kDt);  // spawn routines and the crowd settle

    for (int f = 0; f < int(60 / kDt); ++f) {
      const float a = float(f) * kDt * 0.2f;
      rig.player->node().setPosition({20 * std::cos(a), 0.91f, 20 * std::sin(a)});
      const auto t0 = std::chrono::steady_clock::now();
      world.stepFrames(1, kDt);
      total +=
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      ++frames;
      if (f % 40 == 0) {
        const Vec3 player = rig.player->node().position();
        for (const NavAgent* n : world.findAll<NavAgent>()) {
          walking += n->velocity().length() > 0.2f;
          nearPlayer += distance(n->node().position(), player) < 15;
        }
        ++samples;
      }
      // Soldiers passing through one another in the throng are on one spot for a moment; the
      // crowd should leave none there for good, so count those on one spot a second apart.
      if (f == int(60 / kDt) - 41) before = onOneSpot(world);
    }
    const std::vector<std::pair<const AI*, const AI*>> after = onOneSpot(world);
    stuck = 0;
    for (const auto& pair : after) stuck += std::count(before.begin(), before.end(), pair) > 0;
  }
  state.counters["ms_per_frame"] = total / frames;
  state.counters["walking"] = walking / samples;
  state.counters["near_player"] = nearPlayer / samples;
  state.counters["stuck_on_one_spot"] = stuck;
}
BENCHMARK(BM_AiSoldiersFor60s)
    ->ArgNames({"soldiers", "map_m"})
    ->Args({100, 200})
    ->Args({1000, 632})
    ->Args({1000, 200})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
