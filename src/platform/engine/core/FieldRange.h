// The numbers a field may hold, as its registration declares them: scene files, templates and
// the console refuse a number outside, naming the range, so that a radius of 0 or a speed beyond
// the float range never reaches the physics or the navigation.
#pragma once

#include <limits>
#include <string>

namespace outpost {

struct FieldRange {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  bool minExcluded = false;  // min itself is outside: "above min"

  static FieldRange above(double min) {
    return {min, std::numeric_limits<double>::infinity(), true};
  }
  static FieldRange atLeast(double min) { return {min, std::numeric_limits<double>::infinity()}; }
  static FieldRange between(double min, double max) { return {min, max}; }
  // What a 32-bit float holds; every float field has at least this limit.
  static FieldRange ofFloat();

  bool contains(double value) const;
  // Both limits at once: the narrower of each.
  FieldRange within(const FieldRange& other) const;
  // "above 0", "at least 0.01", "0 to 1", "above 0 and at most 10"; the float range alone is
  // "within the float range".
  std::string describe() const;
};

}  // namespace outpost
