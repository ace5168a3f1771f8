#include <benchmark/benchmark.h>

#include "platform/engine/core/Math.h"

static void BM_QuatRotate(benchmark::State& state) {
  outpost::Quat q = outpost::Quat::euler(10, 20, 30);
  outpost::Vec3 v{1, 2, 3};
  for (auto _ : state) {
    v = q * v;
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_QuatRotate);
