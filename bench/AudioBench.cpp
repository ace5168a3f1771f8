#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/audio/ClipLibrary.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Resources.h"

namespace outpost {
namespace {

// What making one clip costs the first time the game asks for it (every later ask is a cache
// hit), with its length and the memory its samples take.
void BM_SynthesizeClip(benchmark::State& state, const char* name) {
  LogSinks::get().setEcho(false);
  Resources resources(OUTPOST_SOURCE_ASSETS);
  double seconds = 0, bytes = 0;
  for (auto _ : state) {
    ClipLibrary library(resources);
    AudioClipPtr clip = library.load(name, "bench");
    benchmark::DoNotOptimize(clip);
    seconds = clip ? clip->lengthSeconds() : 0;
    bytes = clip ? double(clip->samples().size_bytes()) : 0;
  }
  state.counters["clip_s"] = seconds;
  state.counters["kB"] = bytes / 1024;
}
BENCHMARK_CAPTURE(BM_SynthesizeClip, menu_music, "synth:music:menu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeClip, wind, "synth:wind:1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeClip, grenade, "synth:explosion:1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeClip, sniper, "synth:sniper:1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeClip, pistol, "synth:pistol:1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeClip, shotgun_reload, "synth:reload:shotgun:1")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeClip, step_metal, "synth:step:metal:1")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeClip, impact_metal, "synth:impact:metal:1")
    ->Unit(benchmark::kMillisecond);

// What a mission's start makes: the player's guns and grenade, the steps, the wind (as the
// shipped player template and mission scene name them), with the memory they hold after.
void BM_MissionSoundsAtLoad(benchmark::State& state) {
  LogSinks::get().setEcho(false);
  Resources resources(OUTPOST_SOURCE_ASSETS);
  std::vector<std::string> names = {"synth:wind:1", "synth:click", "synth:whoosh:1",
                                    "synth:explosion:1"};
  for (const char* gun : {"pistol", "smg", "rifle", "shotgun", "sniper"}) {
    names.push_back(std::string("synth:") + gun + ":1");
    names.push_back(std::string("synth:reload:") + gun + ":1");
  }
  for (const char* gun : {"revolver", "carbine", "machinegun"})
    names.push_back(std::string("synth:") + gun + ":1");
  for (const char* reload : {"pistol", "rifle", "smg"})
    names.push_back(std::string("synth:reload:") + reload + ":2");
  for (const char* ground : {"sand", "metal"})
    for (int take = 1; take <= 3; ++take)
      names.push_back(std::string("synth:step:") + ground + ":" + std::to_string(take));
  double bytes = 0;
  for (auto _ : state) {
    ClipLibrary library(resources);
    bytes = 0;
    for (const std::string& name : names)
      if (AudioClipPtr clip = library.load(name, "bench"))
        bytes += double(clip->samples().size_bytes());
  }
  state.counters["clips"] = double(names.size());
  state.counters["kB"] = bytes / 1024;
}
BENCHMARK(BM_MissionSoundsAtLoad)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace outpost
