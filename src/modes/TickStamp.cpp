/*
 * Converts between a UTC moment and its saved decimal text by moving the epoch between 1970 and
 * year 1 and packing the tick count beside two marker bits. Both directions use the same shift and
 * mask, so a moment read back equals the one written, tick for tick.
 */
#include "modes/TickStamp.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>

namespace outpost {

namespace {

using Ticks = DeviceClock::Ticks;

constexpr std::uint64_t kLocalMark = std::uint64_t(1) << 63;
constexpr std::uint64_t kTickBits = (std::uint64_t(1) << 62) - 1;

// Ticks from 0001-01-01 00:00 to 1970-01-01 00:00, proleptic Gregorian calendar.
constexpr std::int64_t kTicksBeforeUnixEpoch =
    -Ticks(std::chrono::sys_days{std::chrono::year{1} / 1 / 1}.time_since_epoch()).count();
static_assert(kTicksBeforeUnixEpoch == 621'355'968'000'000'000);

std::string quoted(std::string_view text) {
  constexpr std::size_t shown = 40;  // a garbled save can be long; the start tells enough
  std::string out = "'" + std::string(text.substr(0, shown));
  return out + (text.size() > shown ? "...'" : "'");
}

}  // namespace

std::string TickStamp::encode(DeviceClock::UtcTime utc) {
  const std::int64_t sinceUnix = utc.time_since_epoch().count();
  // Checked before the shift, so the addition cannot overflow and the sum stays between 0 and
  // kTickBits; a larger one would spill into the marker bits.
  if (sinceUnix < -kTicksBeforeUnixEpoch ||
      sinceUnix > std::int64_t(kTickBits) - kTicksBeforeUnixEpoch)
    throw std::out_of_range("moment is outside what a saved moment can hold");
  const auto ticks = std::uint64_t(sinceUnix + kTicksBeforeUnixEpoch);
  // Bit 63 is the sign bit of the signed form: the 1970 epoch itself is written as
  // 621355968000000000 - 2^63, which is -8602016068854775808.
  return std::to_string(static_cast<std::int64_t>(ticks | kLocalMark));
}

DeviceClock::UtcTime TickStamp::decodeUtc(std::string_view text) {
  std::int64_t stored = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, stored);
  if (error == std::errc::result_out_of_range)
    throw std::out_of_range("saved moment " + quoted(text) + " is beyond 64 bits");
  // from_chars stops quietly at the first character that does not fit, so "12x" parses as 12 and
  // only the end check rejects it.
  if (error != std::errc() || stop != end)
    throw std::invalid_argument("saved moment " + quoted(text) + " is not a number");
  // The two marker bits say how the moment was taken, not when; only the low bits are ticks.
  const auto ticks = std::int64_t(std::uint64_t(stored) & kTickBits);
  return DeviceClock::UtcTime(Ticks(ticks - kTicksBeforeUnixEpoch));
}

DeviceClock::LocalTime TickStamp::decode(std::string_view text, const DeviceClock& clock) {
  return clock.toLocal(decodeUtc(text));
}

}  // namespace outpost
