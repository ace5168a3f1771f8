#include <benchmark/benchmark.h>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"

namespace outpost {

// The cheapest behaviours possible, so that the figures are the engine's own overhead.
class BenchTicker : public Component {
 public:
  int count = 0;
  void onFrame() override { ++count; }
  void Tick() { ++count; }
  Routine waitForever() {
    for (;;) co_await seconds(0.0);
  }
  static void describe(TypeBuilder<BenchTicker>& t) { t.method("Tick", &BenchTicker::Tick); }
};
OUTPOST_COMPONENT(BenchTicker);

// An enabled component that takes no frame calls: all it does is run a routine or a timer.
class BenchWaiter : public Component {
 public:
  int count = 0;
  void Tick() { ++count; }
  Routine everyFrame() {
    for (;;) {
      ++count;
      co_await nextFrame();
    }
  }
  static void describe(TypeBuilder<BenchWaiter>& t) { t.method("Tick", &BenchWaiter::Tick); }
};
OUTPOST_COMPONENT(BenchWaiter);

namespace {

// Frame cost of 10,000 components with a frame callback; per component call.
void BM_FrameCallbacks(benchmark::State& state) {
  LogSinks::get().setEcho(false);
  World world;
  for (int i = 0; i < 10000; ++i) world.createObject("o").addComponent<BenchTicker>();
  world.step(0.025f);
  for (auto _ : state) world.step(0.025f);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameCallbacks)->Unit(benchmark::kMicrosecond);

// A frame with 10,000 pending scheduled calls, none of them due.
void BM_PendingScheduledCalls(benchmark::State& state) {
  LogSinks::get().setEcho(false);
  World world;
  SceneObject& o = world.createObject("o");
  auto* t = o.addComponent<BenchTicker>();
  t->setEnabled(false);
  for (int i = 0; i < 10000; ++i) t->schedule("Tick", 1e9);
  for (auto _ : state) world.step(0.025f);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PendingScheduledCalls)->Unit(benchmark::kMicrosecond);

// 10,000 scheduled calls falling due in one frame; per call.
void BM_DueScheduledCalls(benchmark::State& state) {
  LogSinks::get().setEcho(false);
  World world;
  SceneObject& o = world.createObject("o");
  auto* t = o.addComponent<BenchTicker>();
  t->setEnabled(false);
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 10000; ++i) t->schedule("Tick", 0.0);
    state.ResumeTiming();
    world.step(0.025f);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_DueScheduledCalls)->Unit(benchmark::kMicrosecond);

// 10,000 routines each resuming from a time wait every frame; per resume.
void BM_RoutineResumes(benchmark::State& state) {
  LogSinks::get().setEcho(false);
  World world;
  for (int i = 0; i < 10000; ++i) {
    auto* t = world.createObject("o").addComponent<BenchTicker>();
    t->setEnabled(false);
    t->startRoutine("wait", t->waitForever());
  }
  world.step(0.025f);
  for (auto _ : state) world.step(0.025f);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_RoutineResumes)->Unit(benchmark::kMicrosecond);

// N live routines, each on its own object, each waiting one frame and resuming every frame, for
// N = 100, 1,000 and 10,000: the cost per resume (per_resume) should not grow with N.
void BM_RoutineFrameWaits(benchmark::State& state) {
  LogSinks::get().setEcho(false);
  World world;
  const int count = int(state.range(0));
  for (int i = 0; i < count; ++i) {
    auto* t = world.createObject("o").addComponent<BenchWaiter>();
    t->startRoutine("frames", t->everyFrame());
  }
  world.step(0.025f);
  for (auto _ : state) world.step(0.025f);
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["per_resume"] =
      benchmark::Counter(double(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineFrameWaits)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 10,000 objects each calling a registered method every 0.5 s of game time, their first calls
// spread over the first half second, at 60 frames a second (one call in thirty frames each):
// the cost per object per frame (per_object_frame), calls and all.
void BM_RepeatingTimers(benchmark::State& state) {
  LogSinks::get().setEcho(false);
  World world;
  constexpr int kObjects = 10000;
  for (int i = 0; i < kObjects; ++i)
    world.createObject("o").addComponent<BenchWaiter>()->scheduleRepeating("Tick",
                                                                           0.5 * i / kObjects, 0.5);
  world.stepFrames(60, 1.0f / 60);
  for (auto _ : state) world.step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.counters["per_object_frame"] =
      benchmark::Counter(double(state.iterations()) * kObjects,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RepeatingTimers)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace outpost
