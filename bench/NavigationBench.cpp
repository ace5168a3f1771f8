// Navigation speed: baking a full-size map, loading it from the cache, routes and crowd updates.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "platform/engine/core/Log.h"
#include "platform/engine/navigation/NavCrowd.h"
#include "platform/engine/navigation/NavMeshBuilder.h"
#include "platform/engine/navigation/NavMeshCache.h"

using namespace outpost;

namespace {

constexpr float kMapSize = 200;  // metres square
constexpr float kDt = 1.0f / 40.0f;

// A 200 m square of ground with 50 buildings of 6..16 m on a side and 4..12 m tall, turned at
// random, spread over a jittered 8 x 8 grid so that streets stay open between them.
NavGeometry outpostMap() {
  NavGeometry g;
  const float h = kMapSize / 2;
  g.addQuad({-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h});
  std::mt19937 rng(50);
  std::uniform_real_distribution<float> unit(0, 1);
  std::vector<int> cells(64);
  for (int i = 0; i < 64; ++i) cells[static_cast<std::size_t>(i)] = i;
  std::shuffle(cells.begin(), cells.end(), rng);
  const float cell = kMapSize / 8;
  for (int b = 0; b < 50; ++b) {
    const int c = cells[static_cast<std::size_t>(b)];
    const float cx = -h + (static_cast<float>(c % 8) + 0.5f) * cell + (unit(rng) - 0.5f) * 4;
    const float cz = -h + (static_cast<float>(c / 8) + 0.5f) * cell + (unit(rng) - 0.5f) * 4;
    const Vec3 half{3 + 5 * unit(rng), 2 + 4 * unit(rng), 3 + 5 * unit(rng)};
    g.addBox({{cx, half.y, cz}, half, Quat::euler(0, 90 * unit(rng), 0)});
  }
  return g;
}

const std::shared_ptr<NavMesh>& outpostMesh() {
  static const std::shared_ptr<NavMesh> mesh = NavMeshBuilder::bake(outpostMap());
  return mesh;
}

// A random street point, on the ground and connected to the rest of it (not a roof).
Vec3 randomStreetPoint(const NavMesh& mesh, std::mt19937& rng) {
  std::uniform_real_distribution<float> across(-kMapSize / 2 + 2, kMapSize / 2 - 2);
  for (;;) {
    const auto p = mesh.nearestPoint({across(rng), 0, across(rng)}, {1, 1, 1});
    if (p && p->y < 0.5f) return *p;
  }
}

void quietLog() {
  LogSinks::get().setEcho(false);
}

void BM_BakeMap200mWith50Buildings(benchmark::State& state) {
  quietLog();
  const NavGeometry map = outpostMap();
  NavBakeSettings settings;
  settings.threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto mesh = NavMeshBuilder::bake(map, settings);
    if (!mesh) state.SkipWithError("bake failed");
    benchmark::DoNotOptimize(mesh);
  }
  const auto mesh = NavMeshBuilder::bake(map, settings);
  state.counters["tiles"] = mesh ? mesh->tileCount() : 0;
  state.counters["polys"] = mesh ? mesh->polyCount() : 0;
}
// 0 = one thread per core; 1 = a single thread, as on a busy phone.
BENCHMARK(BM_BakeMap200mWith50Buildings)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoadMap200mFromCache(benchmark::State& state) {
  quietLog();
  const NavGeometry map = outpostMap();
  const auto dir =
      std::filesystem::temp_directory_path() / ("outpost-navbench-" + std::to_string(::getpid()));
  NavMeshBuilder::bakeCached(map, {}, dir);
  for (auto _ : state) {
    const NavBakeResult r = NavMeshBuilder::bakeCached(map, {}, dir);
    if (!r.fromCache) state.SkipWithError("not loaded from the cache");
    benchmark::DoNotOptimize(r.mesh);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadMap200mFromCache)->Unit(benchmark::kMillisecond);

void BM_FindPathAcrossMap(benchmark::State& state) {
  quietLog();
  const NavMesh& mesh = *outpostMesh();
  std::mt19937 rng(3);
  std::vector<std::pair<Vec3, Vec3>> trips;
  for (int i = 0; i < 64; ++i)
    trips.emplace_back(randomStreetPoint(mesh, rng), randomStreetPoint(mesh, rng));
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [from, to] = trips[i++ % trips.size()];
    benchmark::DoNotOptimize(mesh.findPath(from, to));
  }
}
BENCHMARK(BM_FindPathAcrossMap)->Unit(benchmark::kMicrosecond);

// One crowd update with every agent walking to a random street point, and a new one on arrival.
void BM_CrowdUpdate(benchmark::State& state) {
  quietLog();
  const int agents = static_cast<int>(state.range(0));
  const auto& mesh = outpostMesh();
  NavCrowd crowd(mesh, {.maxAgents = agents});
  std::mt19937 rng(11);
  std::vector<NavAgentId> ids;
  for (int i = 0; i < agents; ++i) {
    const NavAgentId id = crowd.add(randomStreetPoint(*mesh, rng));
    while (!crowd.setDestination(id, randomStreetPoint(*mesh, rng))) {
    }
    ids.push_back(id);
  }
  // Let the throttled route requests of the start settle, as they would a few seconds into play.
  for (int i = 0; i < 80; ++i) crowd.update(kDt);
  std::int64_t retargets = 0;
  for (auto _ : state) {
    crowd.update(kDt);
    for (NavAgentId id : ids) {
      if (!crowd.hasArrived(id)) continue;
      while (!crowd.setDestination(id, randomStreetPoint(*mesh, rng))) {
      }
      ++retargets;
    }
  }
  int moving = 0;
  for (NavAgentId id : ids) moving += crowd.hasPath(id) && !crowd.isStopped(id);
  state.counters["moving"] = moving;
  state.counters["retargets"] = static_cast<double>(retargets);
}
BENCHMARK(BM_CrowdUpdate)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
