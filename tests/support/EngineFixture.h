// A headless world with a fixed time step and a captured log, for engine and game tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"

namespace outpost::testing {

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 40.0f;

  EngineFixture() {
    LogSinks::get().setEcho(false);
    LogSinks::get().takeCaptured();
  }
  ~EngineFixture() override { LogSinks::get().setEcho(true); }

  void frames(int n) { world.stepFrames(n, kDt); }
  // Runs frames until `seconds` of real time have passed.
  void runFor(double seconds) { frames(int(seconds / kDt + 0.5)); }

  // The object at `path`, or a test failure that names the path.
  SceneObject& at(const std::string& path) {
    SceneObject* o = world.find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }

  std::vector<LogLine> logLines() { return LogSinks::get().takeCaptured(); }
  int countLog(LogLevel level, const std::string& contains = "") {
    int n = 0;
    for (auto& l : LogSinks::get().peekCaptured())
      if (l.level == level && l.text.find(contains) != std::string::npos) ++n;
    return n;
  }

  World world;
};

}  // namespace outpost::testing
