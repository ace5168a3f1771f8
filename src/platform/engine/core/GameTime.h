// The clock the game runs on: scaled game time, frame deltas and the global time scale.
#pragma once

#include <cstdint>

namespace outpost {

struct GameTime {
  double now = 0;            // seconds of scaled game time since the engine started
  double realTime = 0;       // seconds of unscaled time since the engine started
  double levelStart = 0;     // `now` when the active scene was loaded
  float dt = 0;              // this frame's real delta x time scale, seconds
  float realDt = 0;          // this frame's real delta, seconds
  float sdt = 0;             // running mean of recent dt, seconds
  float timeScale = 1;       // 0 = paused; >= 0
  int targetFrameRate = -1;  // frames per second the runtime aims for; -1 = as fast as allowed
  std::uint64_t frame = 0;   // frames run so far
  float fixedStep = 0.02f;   // physics step, seconds of game time

  double levelTime() const { return now - levelStart; }
};

}  // namespace outpost
