// The messages a host may send the game: the SDK bridge's answers to "Sdk", and the ad
// network's events to the object of the scene's mode manager. Anything else a host sends is
// refused, so that the Java side cannot call any other method of the game by name.
#pragma once

#include <string_view>

namespace outpost {

struct HostAnswers {
  // The one method the ad network's events come to, on whichever object the host names.
  static constexpr std::string_view kAdEventMethod = "onAppLovinEventReceived";

  static bool accepts(std::string_view object, std::string_view method);
};

}  // namespace outpost
