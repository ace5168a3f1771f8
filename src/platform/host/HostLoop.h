// What a desktop host does on the game thread between frames, since the desktop has no UI
// thread of its own: posts the answers that are due to the game, runs the work handed to the UI
// thread, and keeps the toasts the game draws.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/host/ToastQueue.h"

namespace outpost {

class World;

class HostLoop {
 public:
  // Where the answers go: fixed by the game's SDK bridge.
  static constexpr const char* kAnswerObject = "Sdk";

  // `keepToastHistory`: see ToastQueue.
  explicit HostLoop(bool keepToastHistory = false) : toasts_(keepToastHistory) {}

  // Sends the answer `message` with `text` to the game after `delay` seconds of real time
  // (real, because the game stops its own clock while it waits for a revive video). It reaches
  // the game at the start of the first frame after that; with no delay, the next frame.
  void answerAfter(double delay, std::string message, std::string text = {});
  // Forgets the answers still on their way, as a stalled host would.
  void dropPendingAnswers();
  void runOnUiThread(std::function<void()> task);
  // Queues a toast at the time of the last frame.
  ToastQueue::Toast showToast(std::string text);

  ToastQueue& toasts() { return toasts_; }
  const ToastQueue& toasts() const { return toasts_; }
  // Seconds of real time at the end of the last frame.
  double clock() const;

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
  std::vector<PendingAnswer> pending_;
  std::vector<std::function<void()>> uiTasks_;
  double clock_ = 0;
  ToastQueue toasts_;
};

}  // namespace outpost
