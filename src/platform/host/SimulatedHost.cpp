/*
 * Plays the host without Java: each request is recorded, and those it knows by name then change
 * the banner state, queue a toast or schedule an answer on the loop. One mutex guards the
 * settings, requests and banner state, while toasts sit in a queue with its own lock.
 */
#include "platform/host/SimulatedHost.h"

#include "platform/host/HostArgs.h"

namespace outpost {

void SimulatedHost::call(const std::string& method, const std::vector<HostArg>& args) {
  std::lock_guard lock(mutex_);
  requests_.push_back({method, args});
  // Settings are read when the request arrives, so a delay changed later applies to later
  // requests. A name not listed here is recorded and has no other effect.
  if (method == "showRewardVideo") {
    if (!settings_.manual && settings_.answerVideos)
      loop_.answerAfter(settings_.videoDelay, "SdkCallVideoSuccess");
  } else if (method == "payGoods") {
    // The Android host reports the goods id it was asked to pay for.
    const std::int32_t* goodsId = HostArgs::intAt(args, 0);
    // With the default settings, a request for goods 12 is answered with the text "12" after 0.5
    // seconds. Without an int as first argument no answer is scheduled.
    if (goodsId && !settings_.manual && settings_.answerPayments)
      loop_.answerAfter(settings_.payDelay, "SdkCallPaySuccess", std::to_string(*goodsId));
  } else if (method == "showToastMsg") {
    if (const std::string* text = HostArgs::textAt(args, 0)) loop_.showToast(*text);
  } else if (method == "showBanner") {
    bannerShown_ = true;
  } else if (method == "hideBanner") {
    bannerShown_ = false;
  } else if (method == "setBannerAlignType") {
    if (const std::int32_t* align = HostArgs::intAt(args, 0)) bannerAlignType_ = *align;
  }
}

SimulatedHost::Settings SimulatedHost::settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

void SimulatedHost::setSettings(const Settings& settings) {
  std::lock_guard lock(mutex_);
  settings_ = settings;
  // Switching to manual holds back what was still on its way, as a stalled host would.
  if (settings_.manual) loop_.dropPendingAnswers();
}

std::vector<HostRequest> SimulatedHost::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void SimulatedHost::clearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

std::vector<SimulatedHost::Toast> SimulatedHost::visibleToasts() const {
  std::vector<Toast> out;
  // A toast that started at 10.0 is returned until just before 12.5 on the loop's clock, its
  // fade-out included.
  if (auto toast = loop_.toasts().onScreen(loop_.clock())) out.push_back(*toast);
  return out;
}

bool SimulatedHost::bannerShown() const {
  std::lock_guard lock(mutex_);
  return bannerShown_;
}

int SimulatedHost::bannerAlignType() const {
  std::lock_guard lock(mutex_);
  return bannerAlignType_;
}

}  // namespace outpost
