// Finds where a JSON pointer's value sits in a JSON text, so that a fault found after parsing
// can still be reported with a line and column. Only runs when there is a fault to report.
#pragma once

#include <cstddef>
#include <string_view>

namespace outpost {

class JsonLocator {
 public:
  struct Place {
    std::size_t line = 1;    // from 1
    std::size_t column = 1;  // from 1, in bytes
  };

  // The byte offset at which the value named by `pointer` starts. A pointer through a key or
  // index the text does not have gives the deepest value on its way.
  static std::size_t find(std::string_view text, std::string_view pointer);
  // The line and column of a byte offset (clamped to the text).
  static Place place(std::string_view text, std::size_t offset);
};

}  // namespace outpost
