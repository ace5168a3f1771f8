/*
 * Checks how DeviceClock reads the time, shifts it to local time and measures days. Most tests
 * pass in their own time source and offset function, so the results depend neither on the
 * machine's clock nor on its zone. Local times then go into the static daysBetween, which needs no
 * clock object. The last test alone asks the system for an offset, under a TZ value it sets
 * itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "modes/DeviceClock.h"
#include "support/ScopedEnvironment.h"

using namespace outpost;
using namespace std::chrono;
using outpost::testing::ScopedEnvironment;

namespace {

using Ticks = DeviceClock::Ticks;
using UtcTime = DeviceClock::UtcTime;
using LocalTime = DeviceClock::LocalTime;

// Both lambdas capture by value, so the clock stays valid after the arguments are gone. The offset
// function ignores the moment it is asked about, which makes a zone without clock changes.
DeviceClock clockAt(system_clock::time_point now, seconds offset) {
  return DeviceClock([now] { return now; }, [offset](sys_seconds) { return offset; });
}

TEST(DeviceClock, now_comes_from_its_source_cut_down_to_whole_ticks) {
  const struct {
    const char* name;
    nanoseconds sinceUnixEpoch;
    // A tick is 100 ns: 123,456,789 ns become 1,234,567 ticks and the last 89 ns are dropped. One
    // nanosecond before 1970 floors to tick -1, where plain integer division would give 0.
    Ticks expected;
  } cases[] = {
      {"after 1970", seconds(1'700'000'000) + nanoseconds(123'456'789),
       seconds(1'700'000'000) + Ticks(1'234'567)},
      {"before 1970 rounds down, not towards 1970", nanoseconds(-1), Ticks(-1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceClock clock =
        clockAt(system_clock::time_point(duration_cast<system_clock::duration>(c.sinceUnixEpoch)),
                seconds(0));
    EXPECT_EQ(clock.utcNow().time_since_epoch(), c.expected);
  }
}

TEST(DeviceClock, local_time_is_utc_moved_by_the_zone_offset) {
  // From noon UTC, an offset of -5 h gives 07:00 and one of +5:30 gives 17:30, so both signs and a
  // part hour are covered.
  const system_clock::time_point now = sys_days(year{2024} / 6 / 1) + hours(12);
  EXPECT_EQ(clockAt(now, -hours(5)).localNow().time_since_epoch(),
            (now - hours(5)).time_since_epoch());
  EXPECT_EQ(clockAt(now, hours(5) + minutes(30)).localNow().time_since_epoch(),
            (now + hours(5) + minutes(30)).time_since_epoch());
}

// The limit is inclusive: 24 h passes and 25 h throws in either direction. seconds::max() does not
// fit into 100 ns ticks, so the offset has to be checked before it is converted.
TEST(DeviceClock, an_offset_of_more_than_a_day_is_refused) {
  const system_clock::time_point now = sys_days(year{2024} / 6 / 1);
  EXPECT_NO_THROW(clockAt(now, hours(24)).localNow());
  EXPECT_THROW(clockAt(now, hours(25)).localNow(), std::out_of_range);
  EXPECT_THROW(clockAt(now, -hours(25)).localNow(), std::out_of_range);
  EXPECT_THROW(clockAt(now, seconds::max()).localNow(), std::out_of_range);
}

TEST(DeviceClock, days_between_is_local_elapsed_time_with_its_fraction) {
  const LocalTime start(sys_days(year{2024} / 3 / 10).time_since_epoch() + hours(23));
  const struct {
    const char* name;
    Ticks later;
    double days;
  } cases[] = {
      {"no time", Ticks(0), 0.0},           {"exactly a day, to the last bit", hours(24), 1.0},
      {"23 hours", hours(23), 23.0 / 24.0}, {"a day and a half", hours(36), 1.5},
      {"three weeks", days(21), 21.0},      {"clock set back", -hours(12), -0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The doubles are compared exactly on purpose, because callers compare the result with whole
    // days.
    EXPECT_EQ(DeviceClock::daysBetween(start, start + c.later), c.days);
  }
  // The reward's "at least a day" must not round a tick short up to one.
  EXPECT_LT(DeviceClock::daysBetween(start, start + hours(24) - Ticks(1)), 1.0);
}

TEST(DeviceClock, days_between_two_moments_across_a_clock_change_counts_local_hours) {
  // With the change at 01:00 UTC on 31 March, the first moment is 13:00 UTC on the 30th, 14:00
  // local. A day later it is 13:00 UTC but 15:00 local, hence 25 hours.
  const UtcTime change = UtcTime(sys_days(year{2024} / 3 / 31)) + hours(1);
  DeviceClock clock([] { return system_clock::time_point(); },
                    [change](sys_seconds utc) { return utc < change ? hours(1) : hours(2); });
  // 24 real hours over the spring change: the local clock moved 25.
  const UtcTime before = change - hours(12);
  EXPECT_DOUBLE_EQ(
      DeviceClock::daysBetween(clock.toLocal(before), clock.toLocal(before + hours(24))),
      25.0 / 24.0);
}

TEST(DeviceClock, moments_too_far_apart_to_subtract_are_refused) {
  EXPECT_THROW(DeviceClock::daysBetween(LocalTime(Ticks::min()), LocalTime(Ticks::max())),
               std::out_of_range);
  // Subtracting -2 from the largest count goes two ticks past it, so overflow does not need two
  // extreme operands.
  EXPECT_THROW(DeviceClock::daysBetween(LocalTime(Ticks::max()), LocalTime(Ticks(-2))),
               std::out_of_range);
}

TEST(DeviceClock, the_system_offset_follows_the_tz_setting_and_its_daylight_saving) {
  const sys_seconds january = floor<seconds>(sys_days(year{2024} / 1 / 15));
  const sys_seconds july = floor<seconds>(sys_days(year{2024} / 7 / 15));
  // POSIX zone rules, so the test needs no zone database on the machine.
  const struct {
    // POSIX offsets count westwards: EST5 means UTC-5, and -5:30 means UTC+5:30. M3.2.0 and
    // M11.1.0 put the changes on the second Sunday of March and the first of November, so July
    // gets -4 h.
    const char* tz;
    sys_seconds moment;
    seconds offset;
  } cases[] = {
      {"UTC0", july, seconds(0)},
      {"EST5EDT,M3.2.0,M11.1.0", january, -hours(5)},
      {"EST5EDT,M3.2.0,M11.1.0", july, -hours(4)},
      {"<+0530>-5:30", january, hours(5) + minutes(30)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tz);
    // Declared inside the loop, so each case has its own environment, which is gone before the
    // next case sets TZ.
    ScopedEnvironment environment;
    environment.set("TZ", c.tz);
    EXPECT_EQ(DeviceClock::systemUtcOffset(c.moment), c.offset);
  }
}

}  // namespace
