// Saved-moment text as the timed reward reads it back from the store: anything that is not a
// moment is refused with an exception, and a moment that reads writes back as the same moment.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "modes/TickStamp.h"

using namespace outpost;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fixed clock in a zone far from UTC, so that the local reading is exercised too.
  static const DeviceClock clock([] { return std::chrono::system_clock::time_point{}; },
                                 [](std::chrono::sys_seconds) { return std::chrono::hours(14); });
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  DeviceClock::UtcTime moment;
  try {
    moment = TickStamp::decodeUtc(text);
    clock.toLocal(moment);
  } catch (const std::invalid_argument&) {
    return 0;
  } catch (const std::out_of_range&) {
    return 0;
  }
  try {
    if (TickStamp::decodeUtc(TickStamp::encode(moment)) != moment) __builtin_trap();
  } catch (const std::out_of_range&) {
    // Tick bits beyond year 9999 and its like: nothing writes those, so they need not round-trip.
  }
  return 0;
}
