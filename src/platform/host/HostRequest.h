// One call the game made of the host: the Java method's name and its arguments, in order.
#pragma once

#include <string>
#include <vector>

#include "platform/host/HostActivity.h"

namespace outpost {

struct HostRequest {
  std::string method;
  std::vector<HostArg> args;

  // The request as one line, e.g. `payGoods(3)` or `showToastMsg("text")`, for the console.
  std::string text() const;
  friend bool operator==(const HostRequest&, const HostRequest&) = default;
};

}  // namespace outpost
