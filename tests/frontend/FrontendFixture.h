// A headless world with in-memory saved progress and a device clock the test sets, for the
// front end's tests.
#pragma once

#include <chrono>
#include <memory>

#include "modes/DeviceClock.h"
#include "platform/engine/core/PreferenceStore.h"
#include "support/EngineFixture.h"

namespace outpost::testing {

class FrontendFixture : public EngineFixture {
 protected:
  using Clock = std::chrono::system_clock;

  FrontendFixture() {
    world.setPreferences(&prefs);
    // Beijing time: the zone is part of every saved moment's reading.
    world.setService(std::make_shared<DeviceClock>(
        [this] { return now; }, [](std::chrono::sys_seconds) { return std::chrono::hours(8); }));
  }
  ~FrontendFixture() override { world.setPreferences(nullptr); }

  PreferenceStore prefs = PreferenceStore::openInMemory();
  // 2026-03-01 15:00 UTC.
  Clock::time_point now =
      std::chrono::sys_days{std::chrono::year{2026} / 3 / 1} + std::chrono::hours(15);
};

}  // namespace outpost::testing
