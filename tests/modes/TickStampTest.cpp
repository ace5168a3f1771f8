/*
 * Checks the conversion between moments in time and the decimal text under which they are saved.
 * The text is a signed 64-bit number whose low 62 bits count ticks from the start of year 1 and
 * whose top two bits are marks. The tests cover known values in both directions, the limits of the
 * range, malformed text, foreign marks, and local time with the zone offset of the saved moment.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "modes/DeviceClock.h"
#include "modes/TickStamp.h"

using namespace outpost;
using namespace std::chrono;

namespace {

using Ticks = DeviceClock::Ticks;
using UtcTime = DeviceClock::UtcTime;

// A tick is 100 nanoseconds: 719,162 days from year 1 to 1970, times 86,400 seconds, times
// 10,000,000 ticks, give this number.
constexpr std::int64_t kTicksBeforeUnixEpoch = 621'355'968'000'000'000;

UtcTime at(year_month_day date, Ticks timeOfDay = Ticks(0)) {
  return UtcTime(sys_days(date)) + timeOfDay;
}

// The saved texts were worked out by hand from the calendar, apart from the code: they are the
// form saves on devices already hold, so they must never drift.
TEST(TickStamp, known_moments_encode_to_their_saved_text_and_back) {
  // With a tick count of 0 only the top bit is set, which reads as -2^63, the first text. Later
  // moments add their ticks to that: the Unix epoch is -9223372036854775808 + 621355968000000000 =
  // -8602016068854775808.
  const struct {
    const char* name;
    UtcTime moment;
    const char* text;
  } cases[] = {
      {"start of year 1", at(year{1} / 1 / 1), "-9223372036854775808"},
      {"Unix epoch", at(year{1970} / 1 / 1), "-8602016068854775808"},
      {"new year 2024", at(year{2024} / 1 / 1), "-8584975396854775808"},
      {"to the tick",
       at(year{2024} / 3 / 10, hours(12) + minutes(34) + seconds(56) + Ticks(7891234)),
       "-8584915327886884574"},
      {"last tick of year 9999", at(year{9999} / 12 / 31, hours(24) - Ticks(1)),
       "-6067993060854775809"},
      {"largest tick count 62 bits hold",
       UtcTime(Ticks((std::int64_t(1) << 62) - 1 - kTicksBeforeUnixEpoch)), "-4611686018427387905"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = TickStamp::encode(c.moment);
    EXPECT_EQ(text, c.text);
    // Converting to unsigned keeps the bit pattern, so the two marks can be shifted down and
    // tested one by one.
    const auto bits = std::uint64_t(std::stoll(text));
    EXPECT_EQ(text.front(), '-');
    EXPECT_TRUE(bits >> 63 & 1) << "the local-time mark";
    EXPECT_FALSE(bits >> 62 & 1);
    EXPECT_EQ(TickStamp::decodeUtc(c.text), c.moment);
  }
}

TEST(TickStamp, a_moment_outside_what_62_bits_of_ticks_hold_cannot_be_saved) {
  const UtcTime yearOne = at(year{1} / 1 / 1);
  // Exactly 2^62 ticks after year 1, one more than the largest value in the table above.
  const UtcTime pastTheTop(Ticks((std::int64_t(1) << 62) - kTicksBeforeUnixEpoch));
  EXPECT_THROW(TickStamp::encode(yearOne - Ticks(1)), std::out_of_range);
  EXPECT_THROW(TickStamp::encode(pastTheTop), std::out_of_range);
  // The two extremes matter because adding the epoch offset to the largest count would itself
  // leave the 64-bit range, so the check cannot rely on that sum.
  EXPECT_THROW(TickStamp::encode(UtcTime(Ticks::min())), std::out_of_range);
  EXPECT_THROW(TickStamp::encode(UtcTime(Ticks::max())), std::out_of_range);
}

TEST(TickStamp, decoding_text_that_is_not_exactly_a_64_bit_number_fails_cleanly) {
  enum class Error { NotANumber, TooLarge };
  const struct {
    const char* text;
    Error error;
  } cases[] = {
      {"", Error::NotANumber},
      {"abc", Error::NotANumber},
      {"-", Error::NotANumber},
      {"+5", Error::NotANumber},
      {" -8584975396854775808", Error::NotANumber},
      {"-8584975396854775808 ", Error::NotANumber},
      {"-8584975396854775808x", Error::NotANumber},
      {"-85849753.5", Error::NotANumber},
      {"0x10", Error::NotANumber},
      {"2024-01-01 00:00:00", Error::NotANumber},
      {"9223372036854775808", Error::TooLarge},
      {"-9223372036854775809", Error::TooLarge},
      {"-99999999999999999999999999", Error::TooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.error == Error::NotANumber)
      EXPECT_THROW(TickStamp::decodeUtc(c.text), std::invalid_argument);
    else
      EXPECT_THROW(TickStamp::decodeUtc(c.text), std::out_of_range);
  }
}

// All three numbers share the same low 62 bits, 638396640000000000. Subtracting 2^63 gives the
// first form, and subtracting 2^62 gives the third, where both marks are set.
TEST(TickStamp, decoding_reads_the_low_62_bits_whatever_the_marks_say) {
  const UtcTime newYear = at(year{2024} / 1 / 1);
  const char* forms[] = {
      "-8584975396854775808",  // marked as local time, as we write it
      "638396640000000000",    // no marks
      "-3973289378427387904",  // both top bits set
  };
  for (const char* text : forms) EXPECT_EQ(TickStamp::decodeUtc(text), newYear) << text;
}

TEST(TickStamp, decoding_gives_local_time_with_the_zone_offset_of_that_moment) {
  // A zone an hour ahead of UTC in winter and two in summer, from the last Sunday of March 2024.
  const UtcTime summerStarts = at(year{2024} / 3 / 31, hours(1));
  // The clock's "now" is fixed at the Unix epoch, where the offset is one hour. Decoding the
  // summer moment with today's offset instead of its own would therefore give 11:00 and fail;
  // 12:00 is expected.
  DeviceClock clock(
      [] { return system_clock::time_point(); },
      [summerStarts](sys_seconds utc) { return utc < summerStarts ? hours(1) : hours(2); });
  const UtcTime winter = at(year{2024} / 1 / 15, hours(10));
  const UtcTime summer = at(year{2024} / 7 / 15, hours(10));
  EXPECT_EQ(TickStamp::decode(TickStamp::encode(winter), clock).time_since_epoch(),
            (winter + hours(1)).time_since_epoch());
  EXPECT_EQ(TickStamp::decode(TickStamp::encode(summer), clock).time_since_epoch(),
            (summer + hours(2)).time_since_epoch());
}

}  // namespace
