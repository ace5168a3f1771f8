// The saved text form of a moment for the timed reward: UTC ticks since 0001-01-01 00:00 in the
// low 62 bits, bit 63 set and bit 62 clear to mark it as local time, as signed 64-bit decimal
// text (so it always starts with '-'). Writer and reader of the saved moment both use this.
#pragma once

#include <string>
#include <string_view>

#include "modes/DeviceClock.h"

namespace outpost {

class TickStamp {
 public:
  // Throws std::out_of_range for a moment before year 1 or beyond what 62 bits of ticks hold;
  // no clock reading is either.
  static std::string encode(DeviceClock::UtcTime utc);

  // Throws std::invalid_argument for text that is not exactly a decimal number (empty, letters,
  // spaces or anything after the digits) and std::out_of_range for one beyond 64 bits.
  static DeviceClock::UtcTime decodeUtc(std::string_view text);
  // The saved moment in the device's local time, with the zone's offset at that moment.
  static DeviceClock::LocalTime decode(std::string_view text, const DeviceClock& clock);

  TickStamp() = delete;
};

}  // namespace outpost
