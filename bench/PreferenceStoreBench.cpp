#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// A database file of its own per benchmark run, removed afterwards.
class BenchFolder {
 public:
  BenchFolder()
      : path_(fs::temp_directory_path() / ("outpost-bench-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~BenchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path database() const { return path_ / "prefs.sqlite3"; }

 private:
  fs::path path_;
};

// Committed writes as the game does them, with the checkpoints left to the background thread;
// max_us shows whether any single write stalls a frame.
void writeIntFile(benchmark::State& state, outpost::WalCheckpointer::Policy checkpoints) {
  BenchFolder folder;
  auto store = outpost::PreferenceStore::openFile(folder.database(), checkpoints);
  std::int32_t value = 0;
  double worst = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    store.writeInt("TotalCash", ++value);
    worst = std::max(
        worst, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                   .count());
  }
  state.counters["max_us"] = worst;
  state.counters["checkpoints"] = double(store.checkpointsCompleted());
}

void BM_PreferenceWriteIntFile(benchmark::State& state) {
  writeIntFile(state, {});
}
BENCHMARK(BM_PreferenceWriteIntFile)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The same with no checkpoint during the run, to tell the disk's own spikes from the
// checkpoint's.
void BM_PreferenceWriteIntFileNoCheckpoint(benchmark::State& state) {
  writeIntFile(state, {1 << 30, std::chrono::hours(1)});
}
BENCHMARK(BM_PreferenceWriteIntFileNoCheckpoint)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_PreferenceReadIntFile(benchmark::State& state) {
  BenchFolder folder;
  auto store = outpost::PreferenceStore::openFile(folder.database());
  store.writeInt("TotalCash", 1234);
  for (auto _ : state) benchmark::DoNotOptimize(store.readInt("TotalCash"));
}
BENCHMARK(BM_PreferenceReadIntFile)->Unit(benchmark::kMicrosecond);

void BM_PreferenceReadAbsentIntFile(benchmark::State& state) {
  BenchFolder folder;
  auto store = outpost::PreferenceStore::openFile(folder.database());
  for (auto _ : state) benchmark::DoNotOptimize(store.readInt("Gun7"));
}
BENCHMARK(BM_PreferenceReadAbsentIntFile)->Unit(benchmark::kMicrosecond);

// What tests pay: the same statements without a disk.
void BM_PreferenceWriteIntMemory(benchmark::State& state) {
  auto store = outpost::PreferenceStore::openInMemory();
  std::int32_t value = 0;
  for (auto _ : state) store.writeInt("TotalCash", ++value);
}
BENCHMARK(BM_PreferenceWriteIntMemory)->Unit(benchmark::kMicrosecond);

}  // namespace
