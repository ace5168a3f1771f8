#include "modes/DeviceClock.h"

#include <ctime>
#include <limits>
#include <stdexcept>
#include <string>

namespace outpost {

DeviceClock::DeviceClock()
    : DeviceClock([] { return std::chrono::system_clock::now(); }, systemUtcOffset) {}

DeviceClock::DeviceClock(NowSource now, UtcOffsetSource utcOffset)
    : now_(std::move(now)), utcOffset_(std::move(utcOffset)) {}

DeviceClock::UtcTime DeviceClock::utcNow() const {
  return std::chrono::floor<Ticks>(now_());
}

DeviceClock::LocalTime DeviceClock::toLocal(UtcTime utc) const {
  const std::chrono::seconds offset = utcOffset_(std::chrono::floor<std::chrono::seconds>(utc));
  if (offset < -std::chrono::hours(24) || offset > std::chrono::hours(24))
    throw std::out_of_range("time zone offset of " + std::to_string(offset.count()) +
                            " s is more than a day");
  const Ticks shift = offset;
  const std::int64_t at = utc.time_since_epoch().count();
  if ((shift.count() > 0 && at > std::numeric_limits<std::int64_t>::max() - shift.count()) ||
      (shift.count() < 0 && at < std::numeric_limits<std::int64_t>::min() - shift.count()))
    throw std::out_of_range("moment is outside the range of local time");
  return LocalTime(utc.time_since_epoch() + shift);
}

double DeviceClock::daysBetween(LocalTime from, LocalTime to) {
  const std::int64_t a = from.time_since_epoch().count();
  const std::int64_t b = to.time_since_epoch().count();
  if ((a < 0 && b > std::numeric_limits<std::int64_t>::max() + a) ||
      (a > 0 && b < std::numeric_limits<std::int64_t>::min() + a))
    throw std::out_of_range("moments too far apart to compare");
  // Subtract in whole ticks first: exactly 24 hours apart must give exactly 1.0.
  constexpr double ticksPerDay = double(Ticks(std::chrono::hours(24)).count());
  return double(b - a) / ticksPerDay;
}

std::chrono::seconds DeviceClock::systemUtcOffset(std::chrono::sys_seconds utc) {
  std::int64_t at = utc.time_since_epoch().count();
  // A 32-bit time_t cannot hold every saved moment; the zone at its limit is the best answer.
  constexpr std::int64_t earliest = std::numeric_limits<std::time_t>::min();
  constexpr std::int64_t latest = std::numeric_limits<std::time_t>::max();
  std::time_t moment = static_cast<std::time_t>(at < earliest ? earliest
                                                : at > latest ? latest
                                                              : at);
  std::tm local{};
  // localtime_r alone reads the zone once per process; a player who changes it mid-game expects
  // the next check to follow.
  tzset();
  if (!localtime_r(&moment, &local)) return std::chrono::seconds(0);
  return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace outpost
