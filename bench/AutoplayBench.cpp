// How fast the headless game runs the bot through all twenty missions, as a multiple of real
// time: game seconds played per wall-clock second.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/GameSession.h"
#include "app/autoplay/AutoplayRunner.h"
#include "modes/SavedProgress.h"
#include "platform/engine/core/Log.h"

using namespace outpost;

namespace {

void BM_TwentyMissionsHeadless(benchmark::State& state) {
  LogSinks::get().setEcho(false);
  for (auto _ : state) {
    AppOptions o;
    o.headless = true;
    o.fresh = true;
    GameSession session(o);
    session.world().prefs().writeInt(SavedProgress::LevelUnlocked, 19);
    double gameSeconds = 0;
    int won = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int mission = 0; mission < 20; ++mission) {
      AutoplayResult r = AutoplayRunner::runOnce(session, "mission", mission, 600);
      gameSeconds += r.gameTime;
      won += r.won ? 1 : 0;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["gameSeconds"] = gameSeconds;
    state.counters["won"] = won;
    state.counters["timesRealTime"] = wall > 0 ? gameSeconds / wall : 0;
  }
  LogSinks::get().setEcho(true);
}
BENCHMARK(BM_TwentyMissionsHeadless)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
