// Reads one argument of a host call by position, when it is there and of the type expected, so
// that a host never fails on a call made with the wrong arguments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/HostActivity.h"

namespace outpost {

struct HostArgs {
  static const std::int32_t* intAt(const std::vector<HostArg>& args, std::size_t index) {
    return index < args.size() ? std::get_if<std::int32_t>(&args.at(index)) : nullptr;
  }
  static const std::string* textAt(const std::vector<HostArg>& args, std::size_t index) {
    return index < args.size() ? std::get_if<std::string>(&args.at(index)) : nullptr;
  }
};

}  // namespace outpost
