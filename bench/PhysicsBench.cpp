// Speed of the physics queries in a scene the size of a mission (500 colliders on 100 x 100 m),
// and in the first-hit workload we compare ourselves on.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine/core/Log.h"
#include "platform/engine/physics/CharacterMover.h"
#include "platform/engine/physics/PhysicsWorld.h"

using namespace outpost;

namespace {

// Times raycasts, sphere casts, overlaps, character moves and whole steps on PhysicsWorld
// directly, with no scene objects in between. Fixed seeds give every run the same colliders and
// rays. The query and character benchmarks share one Scene, built by the first call to scene()
// ahead of the timed loop, and go through its ray list in order. The stepping benchmark builds a
// world of its own, since the bodies it adds would otherwise stay in the shared one.
constexpr int kColliders = 500;
constexpr int kRays = 10000;

struct Ray {
  Vec3 origin, direction;
};

// Crates, walls, barrels, soldiers' capsules and a few mesh buildings on a floor.
std::unique_ptr<PhysicsWorld> buildScene() {
  auto world = std::make_unique<PhysicsWorld>();
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> across(-50, 50), size(0.3f, 2.5f), turn(0, 360);
  ColliderDesc floor;
  // The box shape takes half extents: this slab is 120 m square and 1 m thick, and its top lies at
  // y = 0, where the props stand.
  floor.shape = ColliderShape::box({60, 0.5f, 60});
  floor.position = {0, -0.5f, 0};
  world->addCollider(floor);
  // Starts at 1 because the floor is the first of the 500. The last digit of i picks the shape,
  // which gives 49 meshes, 100 capsules, 50 spheres and 300 boxes.
  for (int i = 1; i < kColliders; ++i) {
    ColliderDesc d;
    d.position = {across(rng), 0, across(rng)};
    d.rotation = Quat::euler(0, turn(rng), 0);
    d.layer = i % 8;
    d.userId = static_cast<uint64_t>(i);
    switch (i % 10) {
      case 0: {  // a small building as a mesh: four walls
        const float h = size(rng) * 2, w = size(rng) * 2;
        std::vector<Vec3> v = {{-w, 0, -w}, {w, 0, -w}, {w, 0, w}, {-w, 0, w},
                               {-w, h, -w}, {w, h, -w}, {w, h, w}, {-w, h, w}};
        // Two triangles to a wall, with no roof or bottom. As w is half the width, walls are 1.2
        // to 10 m long and 0.6 to 5 m high.
        d.shape = ColliderShape::mesh(
            v, {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7});
        break;
      }
      case 1:
      case 2:
        d.shape = ColliderShape::capsule(0.35f, 1.8f);
        d.position.y = 0.9f;
        d.type = BodyType::Kinematic;
        break;
      case 3:
        d.shape = ColliderShape::sphere(size(rng) * 0.4f);
        d.position.y = 0.5f;
        break;
      default: {
        const Vec3 half{size(rng), size(rng), size(rng) * 0.5f};
        d.shape = ColliderShape::box(half);
        d.position.y = half.y;
        break;
      }
    }
    world->addCollider(d);
  }
  world->step(PhysicsWorld::kFixedStep);
  return world;
}

std::vector<Ray> buildRays() {
  // A generator apart from the scene's, so that changing the props leaves the rays as they are.
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> across(-50, 50), height(0.5f, 2.0f), slope(-0.2f, 0.2f),
      turn(0, 360);
  std::vector<Ray> rays;
  rays.reserve(kRays);
  for (int i = 0; i < kRays; ++i) {
    const Vec3 flat = Quat::euler(0, turn(rng), 0) * Vec3::forward();
    // The slope is added to a level unit vector, so 0.2 tilts the ray by about 11 degrees and
    // makes it longer than 1, hence the normalizing.
    rays.push_back(
        {{across(rng), height(rng), across(rng)}, Vec3{flat.x, slope(rng), flat.z}.normalized()});
  }
  return rays;
}

struct Scene {
  Scene() : world(buildScene()), rays(buildRays()) { LogSinks::get().setEcho(false); }
  std::unique_ptr<PhysicsWorld> world;
  std::vector<Ray> rays;
};

Scene& scene() {
  static Scene s;
  return s;
}

// Bullets that pass through: every collider on a 100 m ray, sorted.
void BM_RaycastAll(benchmark::State& state) {
  Scene& s = scene();
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    // The fixed iteration count equals the number of rays, so one run uses each ray once.
    const Ray& r = s.rays[i++ % s.rays.size()];
    auto found = s.world->raycastAll(r.origin, r.direction, 100);
    hits += found.size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["hits_per_call"] =
      benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RaycastAll)->Iterations(kRays);

void BM_Raycast(benchmark::State& state) {
  Scene& s = scene();
  size_t i = 0;
  for (auto _ : state) {
    const Ray& r = s.rays[i++ % s.rays.size()];
    benchmark::DoNotOptimize(s.world->raycast(r.origin, r.direction, 100));
  }
}
BENCHMARK(BM_Raycast)->Iterations(kRays);

// The third-person camera's line-of-sight check.
void BM_SphereCast(benchmark::State& state) {
  Scene& s = scene();
  size_t i = 0;
  for (auto _ : state) {
    const Ray& r = s.rays[i++ % s.rays.size()];
    benchmark::DoNotOptimize(s.world->sphereCast(r.origin, 0.3f, r.direction, 4));
  }
}
BENCHMARK(BM_SphereCast)->Iterations(kRays);

// A grenade's blast radius.
void BM_OverlapSphere(benchmark::State& state) {
  Scene& s = scene();
  size_t i = 0;
  for (auto _ : state) {
    const Ray& r = s.rays[i++ % s.rays.size()];
    benchmark::DoNotOptimize(s.world->overlapSphere(r.origin, 5));
  }
}
BENCHMARK(BM_OverlapSphere)->Iterations(kRays);

// The shared first-hit workload: 500 upright boxes, each half-extent uniform in 0.5..3 m per axis,
// centres uniform over 200 x 200 m at heights 0..10 m, nothing else. Each iteration is a frame of
// 10,000 rays from random points over the same square at 0.5..10 m, along (cos a, u, sin a)
// normalised with a uniform in 0..2 pi and u uniform in -0.2..0.2, 50 m long, nearest hit only.
// The figure is per_ray.
struct BoxField {
  BoxField() {
    LogSinks::get().setEcho(false);
    std::mt19937 rng(26);
    std::uniform_real_distribution<float> across(-100, 100), half(0.5f, 3), height(0, 10);
    for (int i = 0; i < 500; ++i) {
      ColliderDesc d;
      d.shape = ColliderShape::box({half(rng), half(rng), half(rng)});
      d.position = {across(rng), height(rng), across(rng)};
      d.userId = static_cast<uint64_t>(i + 1);
      world.addCollider(d);
    }
    world.step(PhysicsWorld::kFixedStep);
    std::uniform_real_distribution<float> start(0.5f, 10), turn(0, 2 * 3.14159265f),
        rise(-0.2f, 0.2f);
    for (int i = 0; i < kRays; ++i) {
      const float a = turn(rng);
      const Vec3 origin{across(rng), start(rng), across(rng)};
      rays.push_back({origin, Vec3{std::cos(a), rise(rng), std::sin(a)}.normalized()});
    }
  }
  PhysicsWorld world;
  std::vector<Ray> rays;
};

void BM_RaycastFirstHit500Boxes(benchmark::State& state) {
  static BoxField field;
  size_t hits = 0;
  for (auto _ : state)
    for (const Ray& r : field.rays) {
      auto hit = field.world.raycast(r.origin, r.direction, 50);
      hits += hit.has_value();
      benchmark::DoNotOptimize(hit);
    }
  const double rays = double(state.iterations()) * kRays;
  state.SetItemsProcessed(std::int64_t(rays));
  state.counters["per_ray"] =
      benchmark::Counter(rays, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["hit_share"] = double(hits) / rays;
}
BENCHMARK(BM_RaycastFirstHit500Boxes)->Unit(benchmark::kMillisecond);

// One frame of the player running through the scene.
void BM_CharacterMove(benchmark::State& state) {
  Scene& s = scene();
  CharacterMover mover(*s.world, CharacterMover::Settings{}, {0, 1, 0});
  size_t i = 0;
  for (auto _ : state) {
    const Ray& r = s.rays[i++ % s.rays.size()];
    // i has already moved on, so the jumps come on calls 200, 400 and so on. Each call takes
    // another ray's heading, and the jumps spread the wandering mover over the map.
    if (i % 200 == 0) mover.teleport(r.origin + Vec3{0, 1, 0});
    // The ray's own slope is dropped: each move asks for about 0.2 m along the ground and 0.01 m
    // down.
    benchmark::DoNotOptimize(mover.move(Vec3{r.direction.x, -0.05f, r.direction.z} * 0.2f));
  }
}
BENCHMARK(BM_CharacterMove)->Iterations(kRays);

// One physics step with grenades and fallen bodies in flight among the 500 colliders.
void BM_StepWithBodies(benchmark::State& state) {
  auto world = buildScene();
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> across(-40, 40);
  for (int i = 0; i < state.range(0); ++i) {
    ColliderDesc d;
    d.shape = i % 2 ? ColliderShape::sphere(0.06f) : ColliderShape::box({0.3f, 0.9f, 0.2f});
    d.type = BodyType::Dynamic;
    // Clear of the props, which reach 5 m at most: the tall box extends 0.9 m below its centre, so
    // it starts at 5.1 m.
    d.position = {across(rng), 6, across(rng)};
    d.body.restitution = 0.3f;
    auto h = world->addCollider(d);
    world->setVelocity(h, {across(rng) * 0.2f, 3, across(rng) * 0.2f});
  }
  // Each step continues from the last, so the figure averages 250 successive steps from the throw,
  // and another iteration count would measure another stretch of the motion.
  for (auto _ : state) world->step(PhysicsWorld::kFixedStep);
}
BENCHMARK(BM_StepWithBodies)->Arg(0)->Arg(20)->Arg(100)->Iterations(250);

}  // namespace
