// The device's clock and time zone as the timed reward sees them: "now" in UTC, and local time
// for any moment. Tests replace both sources to set the date and the zone.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <ratio>

namespace outpost {

class DeviceClock {
 public:
  // 100-nanosecond units, the resolution of saved moments.
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  using UtcTime = std::chrono::sys_time<Ticks>;
  using LocalTime = std::chrono::local_time<Ticks>;

  using NowSource = std::function<std::chrono::system_clock::time_point()>;
  // Local time minus UTC at the given moment, daylight saving included. [Limit: within ±1 day]
  using UtcOffsetSource = std::function<std::chrono::seconds(std::chrono::sys_seconds utc)>;

  // The system clock and the device's time zone.
  DeviceClock();
  DeviceClock(NowSource now, UtcOffsetSource utcOffset);

  UtcTime utcNow() const;
  LocalTime localNow() const { return toLocal(utcNow()); }
  // Uses the zone's offset at that moment, not today's. Throws std::out_of_range when the offset
  // source breaks its limit.
  LocalTime toLocal(UtcTime utc) const;

  // Local elapsed time in days with fraction (1.0 = 24 hours); negative when `to` is earlier.
  // Across a daylight-saving change this differs from the real time passed, as local clocks do.
  static double daysBetween(LocalTime from, LocalTime to);

  // The offset the C library's time zone gives for a moment (TZ, else the system zone).
  static std::chrono::seconds systemUtcOffset(std::chrono::sys_seconds utc);

 private:
  NowSource now_;
  UtcOffsetSource utcOffset_;
};

}  // namespace outpost
