// The desktop stand-in for the host activity (`--host simulated`): records every request, keeps
// adverts and toasts for a renderer, and answers videos and purchases as the Android host does.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/host/HostActivity.h"
#include "platform/host/HostRequest.h"

namespace outpost {

class World;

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

  struct Toast {
    std::string text;
    double shownAt;  // seconds of real time, the engine's clock at the last frame end
  };

  // How long a short toast stays on screen, in seconds.
  static constexpr double kToastSeconds = 2.0;
  // Where the answers go, and what they are called: fixed by the game's SDK bridge.
  static constexpr const char* kAnswerObject = "Sdk";

  SimulatedHost() = default;
  explicit SimulatedHost(Settings settings) : settings_(settings) {}

  bool present() const override { return true; }
  void call(const std::string& method, const std::vector<HostArg>& args) override;
  void runOnUiThread(std::function<void()> task) override;
  void showToast(const std::string& text) override;

  Settings settings() const;
  void setSettings(const Settings& settings);

  // Every request since the last clear, in the order they came in.
  std::vector<HostRequest> requests() const;
  void clearRequests();

  // Every toast shown so far, and those still on screen.
  std::vector<Toast> toasts() const;
  std::vector<Toast> visibleToasts() const;
  bool bannerShown() const;
  int bannerAlignType() const;

  // Runs once per frame on the game thread, after the frame: counts down the pending answers,
  // posts those that are due, then runs the work handed to the UI thread.
  void update(World& world);

 private:
  struct PendingAnswer {
    std::string message;
    std::string text;
    double remaining;  // seconds of real time
  };

  mutable std::mutex mutex_;
  Settings settings_;
  std::vector<HostRequest> requests_;
  std::vector<PendingAnswer> pending_;
  std::vector<std::function<void()>> uiTasks_;
  std::vector<Toast> toasts_;
  double clock_ = 0;
  bool bannerShown_ = false;
  int bannerAlignType_ = 0;
};

}  // namespace outpost
