/*
 * Decides by exact, case-sensitive name whether a host message may reach the game. The bridge
 * object is checked first and its list is final, so an ad event addressed to that object is
 * refused, as is one with an empty object name.
 */
#include "platform/host/HostAnswers.h"

#include <algorithm>
#include <array>

#include "platform/host/HostLoop.h"

namespace outpost {

bool HostAnswers::accepts(std::string_view object, std::string_view method) {
  static constexpr std::array<std::string_view, 7> kBridgeAnswers = {
      "SdkCallPauseGame",      "SdkCallResumeGame",   "SdkCallVideoSuccess", "SdkCallPaySuccess",
      "SdkCallRestoreSuccess", "SdkCallShareSuccess", "SdkCallShareFail"};
  if (object == HostLoop::kAnswerObject)
    return std::find(kBridgeAnswers.begin(), kBridgeAnswers.end(), method) != kBridgeAnswers.end();
  return !object.empty() && method == kAdEventMethod;
}

}  // namespace outpost
