// Scene 1, the missions' base, from the player's last click in the menu to the first frame of
// play, as the headless game runs it; and its parts: reading and checking the file, building
// the objects, and the navmesh (baked afresh, or loaded from the disk cache). Wall-clock times.
// The navmesh cache lives in a folder of its own, emptied for the runs without it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/GameSession.h"
#include "app/autoplay/UiFinder.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/navigation/NavigationSystem.h"
#include "platform/engine/scene/SceneFileSource.h"

using namespace outpost;

namespace {

namespace fs = std::filesystem;

constexpr int kMissionScene = 1;

// A data folder of this process's own, so the cache runs neither read nor spoil the player's;
// removed when the benches end.
struct BenchDataFolder {
  BenchDataFolder()
      : path(fs::temp_directory_path() / ("outpost-bench-" + std::to_string(getpid()))) {
    fs::create_directories(path);
    setenv("XDG_DATA_HOME", path.c_str(), 1);
  }
  ~BenchDataFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

const fs::path& dataFolder() {
  static const BenchDataFolder folder;
  return folder.path;
}

void forgetNavmeshes() {
  fs::remove_all(dataFolder() / "outpost-strike" / "navmesh");
}

std::unique_ptr<GameSession> menuSession() {
  dataFolder();
  LogSinks::get().setEcho(false);
  AppOptions o;
  o.headless = true;
  o.fresh = true;
  return std::make_unique<GameSession>(o);
}

// The menu up to the mission list, mission 0 chosen: the next click starts the mission.
void openMissionList(GameSession& session) {
  World& w = session.world();
  w.loadSceneNow(0);
  w.stepFrames(2, session.fixedDelta());
  UiFinder::press(w, "MainPlayFun");
  w.stepFrames(2, session.fixedDelta());
  UiFinder::press(w, "ModeSelectionBtn", 1);
  UiFinder::press(w, "NextButtonFun");
  w.stepFrames(2, session.fixedDelta());
  UiFinder::press(w, "MissionSpecificButtonCode", 0);
}

// The runs that take the navmesh: baked afresh (cached:0) and loaded from the disk cache.
void navmeshBakedAndCached(benchmark::internal::Benchmark* b) {
  b->ArgName("cached")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
}

void BM_MissionFromMenuClick(benchmark::State& state) {
  const bool cached = state.range(0) != 0;
  auto session = menuSession();
  World& w = session->world();
  if (cached) {
    openMissionList(*session);
    UiFinder::press(w, "NextButtonFun");
    while (w.activeSceneIndex() != kMissionScene) w.step(session->fixedDelta());
  }
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!cached) forgetNavmeshes();
    openMissionList(*session);
    state.ResumeTiming();
    UiFinder::press(w, "NextButtonFun");
    frames = 0;
    while (w.activeSceneIndex() != kMissionScene) {
      w.step(session->fixedDelta());
      ++frames;
    }
    w.step(session->fixedDelta());
  }
  state.counters["menu_frames_while_loading"] = frames;
  state.counters["navmesh_from_cache"] = NavigationSystem::of(w)->lastBakeFromCache();
}
BENCHMARK(BM_MissionFromMenuClick)->Apply(navmeshBakedAndCached);

// The game reads each template once a run; the figure is for the loads after the first.
void BM_MissionSceneReadAndCheck(benchmark::State& state) {
  auto session = menuSession();
  std::shared_ptr<SceneFileSource> source = SceneFileSource::install(session->world());
  source->prepare(kMissionScene);
  for (auto _ : state) benchmark::DoNotOptimize(source->prepare(kMissionScene));
}
BENCHMARK(BM_MissionSceneReadAndCheck)->Unit(benchmark::kMillisecond)->Iterations(5);

// Building the objects of a scene read beforehand, then its navmesh as the load does it.
void BM_MissionSceneBuild(benchmark::State& state) {
  const bool cached = state.range(0) != 0;
  auto session = menuSession();
  World& w = session->world();
  if (cached) w.loadSceneNow(kMissionScene);
  for (auto _ : state) {
    state.PauseTiming();
    if (!cached) forgetNavmeshes();
    w.loadSceneNow(0);
    state.ResumeTiming();
    w.loadSceneNow(kMissionScene);
  }
  state.counters["navmesh_from_cache"] = NavigationSystem::of(w)->lastBakeFromCache();
}
BENCHMARK(BM_MissionSceneBuild)->Apply(navmeshBakedAndCached);

// The navmesh of the loaded base alone.
void BM_MissionNavmesh(benchmark::State& state) {
  const bool cached = state.range(0) != 0;
  auto session = menuSession();
  World& w = session->world();
  w.loadSceneNow(kMissionScene);
  NavigationSystem& nav = *NavigationSystem::of(w);
  for (auto _ : state) {
    state.PauseTiming();
    if (!cached) forgetNavmeshes();
    state.ResumeTiming();
    benchmark::DoNotOptimize(nav.bake(w));
  }
  state.counters["navmesh_from_cache"] = nav.lastBakeFromCache();
  state.counters["polys"] = double(nav.mesh() ? nav.mesh()->polyCount() : 0);
}
BENCHMARK(BM_MissionNavmesh)->Apply(navmeshBakedAndCached);

}  // namespace
