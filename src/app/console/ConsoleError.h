// A console command that cannot be done: its message becomes the command's error line.
#pragma once

#include <stdexcept>
#include <string>

namespace outpost {

class ConsoleError : public std::runtime_error {
 public:
  explicit ConsoleError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace outpost
