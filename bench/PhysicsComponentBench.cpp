// Speed of the physics system's component-level queries and per-step collider sync in a scene
// of 500 collider components on 100 x 100 m.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/physics/SphereCollider.h"

using namespace outpost;

namespace {

// Builds a World of collider components once, on the first call to scene(), and times
// PhysicsSystem on it: first batches of raycasts, then physics steps after moving the soldiers.
// Both benchmarks share that scene, and the second leaves the soldiers displaced, so their order
// matters to what the rays meet.
constexpr int kColliders = 500;
constexpr int kRays = 10000;

struct ComponentScene {
  ComponentScene() : physics(PhysicsSystem::install(world)) {
    LogSinks::get().setEcho(false);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> across(-50, 50), size(0.3f, 2.5f), turn(0, 360);
    SceneObject& floor = world.createObject("floor");
    floor.node().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>()->setSize({120, 1, 120});
    for (int i = 1; i < kColliders; ++i) {
      SceneObject& o = world.createObject("prop");
      o.node().setPosition({across(rng), 0, across(rng)});
      o.node().setRotation(Quat::euler(0, turn(rng), 0));
      o.setLayer(i % 8);
      // Last digits 0 and 1 give 99 soldiers for i from 1 to 499; digit 2 gives 50 spheres and the
      // rest are 350 boxes.
      if (i % 10 < 2) {  // soldiers' capsules, which move
        auto* c = o.addComponent<CapsuleCollider>();
        c->isStatic = false;
        c->setRadius(0.35f);
        c->setHeight(1.8f);
        c->center = {0, 0.9f, 0};
        // Called after the last change, so that it sees the final radius, height and center.
        c->rebuild();
        soldiers.push_back(&o);
      } else if (i % 10 == 2) {
        auto* c = o.addComponent<SphereCollider>();
        c->setRadius(size(rng) * 0.4f);
        c->center = {0, 0.5f, 0};
        c->rebuild();
      } else {
        const Vec3 s{size(rng) * 2, size(rng) * 2, size(rng)};
        auto* c = o.addComponent<BoxCollider>();
        c->setSize(s);
        // The node stays at ground level and the center lifts the shape by half its height: a box
        // 3 m tall gets 1.5 and rests on the floor.
        c->center = {0, s.y * 0.5f, 0};
        c->rebuild();
      }
    }
    std::uniform_real_distribution<float> height(0.5f, 2.0f), slope(-0.2f, 0.2f);
    // These draws continue the generator that placed the props, so a change to the props changes
    // the rays too. Entry i of origins belongs with entry i of directions.
    for (int i = 0; i < kRays; ++i) {
      const Vec3 flat = Quat::euler(0, turn(rng), 0) * Vec3::forward();
      origins.push_back({across(rng), height(rng), across(rng)});
      directions.push_back(Vec3{flat.x, slope(rng), flat.z}.normalized());
    }
    // One whole frame passes before any timing, which keeps first-frame work out of the figures.
    world.step(1.0f / 40);
  }
  // Must stay declared before physics, whose initializer uses it.
  World world;
  PhysicsSystem& physics;
  std::vector<SceneObject*> soldiers;
  std::vector<Vec3> origins, directions;
};

ComponentScene& scene() {
  static ComponentScene s;
  return s;
}

// 10,000 bullets, each listing every collider component on its 100 m ray, nearest first.
void BM_ComponentRaycastAll10k(benchmark::State& state) {
  ComponentScene& s = scene();
  std::size_t hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < kRays; ++i) {
      auto found =
          s.physics.raycastAll(s.origins[std::size_t(i)], s.directions[std::size_t(i)], 100);
      hits += found.size();
      benchmark::DoNotOptimize(found);
    }
  }
  // An iteration fires all the rays, so the time shown is for the batch: 1 ms means 0.1
  // microseconds a ray.
  state.counters["hits_per_ray"] =
      benchmark::Counter(double(hits) / (double(state.iterations()) * kRays));
}
BENCHMARK(BM_ComponentRaycastAll10k)->Unit(benchmark::kMillisecond);

// One physics step of the frame loop with the 100 soldiers' capsules moved since the last one.
void BM_StepSyncingMovedColliders(benchmark::State& state) {
  ComponentScene& s = scene();
  float t = 0;
  for (auto _ : state) {
    t += 0.02f;
    // Moving the nodes gives every step something to sync, and is itself timed. The sine sends
    // each soldier out along its local z and back, up to about 5 m over some 314 iterations,
    // rather than steadily away.
    for (SceneObject* o : s.soldiers) o->node().translateLocal({0, 0, std::sin(t) * 0.05f});
    s.physics.physicsStep(s.world, PhysicsWorld::kFixedStep);
  }
}
BENCHMARK(BM_StepSyncingMovedColliders)->Unit(benchmark::kMicrosecond);

}  // namespace
