// The desktop stand-in for the host activity (`--host simulated`): records every request, keeps
// adverts and toasts for a renderer, and answers videos and purchases as the Android host does.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/host/HostActivity.h"
#include "platform/host/HostLoop.h"
#include "platform/host/HostRequest.h"

namespace outpost {

class SimulatedHost : public HostActivity {
 public:
  struct Settings {
    // Never answers by itself; answers come from the automation console instead.
    bool manual = false;
    // Seconds of real time from a "showRewardVideo" request to its SdkCallVideoSuccess answer.
    // Real time, because the game stops its own clock while it waits for a revive video.
    // [Limit: >= 0]
    double videoDelay = 1.0;
    // Seconds of real time from a "payGoods" request to its SdkCallPaySuccess answer. [>= 0]
    double payDelay = 0.5;
    // False: videos are never watched to the end, so no answer comes.
    bool answerVideos = true;
    // False: every payment fails, so no answer comes.
    bool answerPayments = true;
  };

  using Toast = ToastQueue::Toast;

  // Where the answers go, and what they are called: fixed by the game's SDK bridge.
  static constexpr const char* kAnswerObject = HostLoop::kAnswerObject;

  SimulatedHost() = default;
  explicit SimulatedHost(Settings settings) : settings_(settings) {}

  bool present() const override { return true; }
  void call(const std::string& method, const std::vector<HostArg>& args) override;
  void runOnUiThread(std::function<void()> task) override { loop_.runOnUiThread(std::move(task)); }
  void showToast(const std::string& text) override { loop_.showToast(text); }
  const ToastQueue* drawnToasts() const override { return &loop_.toasts(); }

  Settings settings() const;
  void setSettings(const Settings& settings);
  // How the game's texts read in the player's language, for the toasts it draws.
  void setTextLookup(ToastQueue::TextLookup lookup) {
    loop_.toasts().setTextLookup(std::move(lookup));
  }

  // Every request since the last clear, in the order they came in.
  std::vector<HostRequest> requests() const;
  void clearRequests();

  // Every toast shown so far, and the one on screen now (none or one: they take turns).
  std::vector<Toast> toasts() const { return loop_.toasts().all(); }
  std::vector<Toast> visibleToasts() const;
  bool bannerShown() const;
  int bannerAlignType() const;

  // What runs between frames; SimulatedHostSystem drives it.
  HostLoop& loop() { return loop_; }

 private:
  mutable std::mutex mutex_;
  Settings settings_;
  std::vector<HostRequest> requests_;
  bool bannerShown_ = false;
  int bannerAlignType_ = 0;
  HostLoop loop_{/*keepToastHistory=*/true};
};

}  // namespace outpost
