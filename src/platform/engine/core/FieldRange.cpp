/*
 * Tests numbers against a range, intersects ranges and words them for messages. A range's upper
 * limit is always included, while its lower one may be excluded.
 */
#include "platform/engine/core/FieldRange.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace outpost {

namespace {

constexpr double kFloatMax = double(std::numeric_limits<float>::max());

// The shortest text that reads back as the number: 0, 0.01, 179, 3.4028234663852886e+38.
std::string shortest(double value) {
  char text[32];
  // to_chars writes no terminating zero, so the string is built up to result.ptr.
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace

FieldRange FieldRange::ofFloat() {
  return between(-kFloatMax, kFloatMax);
}

bool FieldRange::contains(double value) const {
  if (std::isnan(value)) return false;
  if (minExcluded ? value <= min : value < min) return false;
  return value <= max;
}

FieldRange FieldRange::within(const FieldRange& other) const {
  FieldRange out = *this;
  // At equal minimums the excluded one is narrower and wins: "at least 0" within "above 0" gives
  // "above 0". Ranges that do not meet, such as 0 to 1 and 2 to 3, give min 2 and max 1, which
  // contains nothing.
  if (other.min > out.min || (other.min == out.min && other.minExcluded)) {
    out.min = other.min;
    out.minExcluded = other.minExcluded;
  }
  out.max = std::min(out.max, other.max);
  return out;
}

std::string FieldRange::describe() const {
  // A limit at or past the float's own goes unmentioned, so above 0 combined with the float range
  // reads "above 0".
  const bool floatMin = min <= -kFloatMax;
  const bool floatMax = max >= kFloatMax;
  if (floatMin && floatMax) return "within the float range";
  std::string low = (minExcluded ? "above " : "at least ") + shortest(min);
  if (floatMax) return low;
  if (floatMin) return "at most " + shortest(max);
  if (minExcluded) return low + " and at most " + shortest(max);
  return shortest(min) + " to " + shortest(max);
}

}  // namespace outpost
