#include "platform/host/SimulatedHost.h"

#include <algorithm>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"

namespace outpost {

namespace {

const std::int32_t* intArg(const std::vector<HostArg>& args, std::size_t index) {
  return index < args.size() ? std::get_if<std::int32_t>(&args.at(index)) : nullptr;
}

const std::string* textArg(const std::vector<HostArg>& args, std::size_t index) {
  return index < args.size() ? std::get_if<std::string>(&args.at(index)) : nullptr;
}

}  // namespace

void SimulatedHost::call(const std::string& method, const std::vector<HostArg>& args) {
  std::lock_guard lock(mutex_);
  requests_.push_back({method, args});
  if (method == "showRewardVideo") {
    if (!settings_.manual && settings_.answerVideos)
      pending_.push_back({"SdkCallVideoSuccess", "", std::max(0.0, settings_.videoDelay)});
  } else if (method == "payGoods") {
    // The Android host reports the goods id it was asked to pay for.
    const std::int32_t* goodsId = intArg(args, 0);
    if (goodsId && !settings_.manual && settings_.answerPayments)
      pending_.push_back(
          {"SdkCallPaySuccess", std::to_string(*goodsId), std::max(0.0, settings_.payDelay)});
  } else if (method == "showToastMsg") {
    if (const std::string* text = textArg(args, 0)) toasts_.push_back({*text, clock_});
  } else if (method == "showBanner") {
    bannerShown_ = true;
  } else if (method == "hideBanner") {
    bannerShown_ = false;
  } else if (method == "setBannerAlignType") {
    if (const std::int32_t* align = intArg(args, 0)) bannerAlignType_ = *align;
  }
}

void SimulatedHost::runOnUiThread(std::function<void()> task) {
  if (!task) return;
  std::lock_guard lock(mutex_);
  uiTasks_.push_back(std::move(task));
}

void SimulatedHost::showToast(const std::string& text) {
  std::lock_guard lock(mutex_);
  toasts_.push_back({text, clock_});
}

SimulatedHost::Settings SimulatedHost::settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

void SimulatedHost::setSettings(const Settings& settings) {
  std::lock_guard lock(mutex_);
  settings_ = settings;
  // Switching to manual holds back what was still on its way, as a stalled host would.
  if (settings_.manual) pending_.clear();
}

std::vector<HostRequest> SimulatedHost::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void SimulatedHost::clearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

std::vector<SimulatedHost::Toast> SimulatedHost::toasts() const {
  std::lock_guard lock(mutex_);
  return toasts_;
}

std::vector<SimulatedHost::Toast> SimulatedHost::visibleToasts() const {
  std::lock_guard lock(mutex_);
  std::vector<Toast> out;
  for (const Toast& t : toasts_)
    if (clock_ < t.shownAt + kToastSeconds) out.push_back(t);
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

void SimulatedHost::update(World& world) {
  std::vector<PendingAnswer> due;
  std::vector<std::function<void()>> tasks;
  {
    std::lock_guard lock(mutex_);
    clock_ = world.time().realTime;
    const double dt = world.time().realDt;
    // A small tolerance, so that a delay of n frames is not missed by rounding.
    constexpr double kEpsilon = 1e-6;
    std::vector<PendingAnswer> waiting;
    for (auto& answer : pending_) {
      answer.remaining -= dt;
      (answer.remaining <= kEpsilon ? due : waiting).push_back(std::move(answer));
    }
    pending_.swap(waiting);
    tasks.swap(uiTasks_);
  }
  for (auto& answer : due) world.post(kAnswerObject, answer.message, answer.text);
  // The desktop has no UI thread of its own; between frames stands in for it.
  for (auto& task : tasks) {
    try {
      task();
    } catch (const std::exception& e) {
      log::error(std::string("host UI thread task failed: ") + e.what());
    } catch (...) {
      log::error("host UI thread task failed");
    }
  }
}

}  // namespace outpost
