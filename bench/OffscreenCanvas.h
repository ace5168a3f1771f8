// What the drawing benches share: a hidden 1280x720 window whose offscreen target is bound, and
// the time of all the process's threads per frame (a software renderer draws on threads of its
// own, which the main thread's CPU time leaves out).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "platform/engine/render/RenderTarget.h"
#include "platform/engine/render/RenderWindow.h"

namespace outpost::bench {

inline constexpr int kWidth = 1280, kHeight = 720;

struct OffscreenCanvas {
  std::unique_ptr<RenderWindow> window;
  std::unique_ptr<RenderTarget> target;  // null when no GL context can be made here

  static OffscreenCanvas open() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.hidden = true;
    settings.vsync = false;
    OffscreenCanvas canvas;
    canvas.window = RenderWindow::open(settings);
    if (canvas.window) canvas.target = RenderTarget::create(kWidth, kHeight);
    if (canvas.target) canvas.target->bind();
    return canvas;
  }
};

inline double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Counts the CPU time of every thread from its making to the end of the timed loop.
class AllThreadsTime {
 public:
  AllThreadsTime() : start_(processCpuSeconds()) {}
  void report(benchmark::State& state) const {
    const double spent = processCpuSeconds() - start_;
    state.counters["allThreadsMs"] =
        1e3 * spent / double(std::max<benchmark::IterationCount>(1, state.iterations()));
  }

 private:
  double start_;
};

}  // namespace outpost::bench
