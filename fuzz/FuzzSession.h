// The game as the fuzz targets drive it: one headless session over the shipped assets, made
// once per process, with its log kept quiet and short.
#pragma once

#include <memory>

#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "platform/engine/core/Log.h"
#include "platform/host/SimulatedHost.h"

namespace outpost::fuzzing {

// `host` as on the command line; the first call in the process decides it.
inline GameSession& session(const char* host = "simulated") {
  static std::unique_ptr<GameSession> made = [host] {
    LogSinks::get().setEcho(false);
    AppOptions options;
    options.headless = true;
    options.fresh = true;
    options.host = host;
    options.hostAnswers = "manual";
    options.language = "English";
    return std::make_unique<GameSession>(options);
  }();
  return *made;
}

// The log lines of the last input are of no use to the next, and would only pile up.
inline void forgetLog() {
  LogSinks::get().setEcho(false);
  LogSinks::get().takeCaptured();
}

// The same for what the session keeps for someone to read: log lines, requests to the host.
inline void forgetLastInput() {
  forgetLog();
  if (const auto& host = session().simulatedHost()) host->clearRequests();
}

}  // namespace outpost::fuzzing
