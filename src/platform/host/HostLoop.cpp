/*
 * Collects answers and UI work under a mutex and handles them in one update per frame. An update
 * first sets the clock that stamps later toasts, then posts due answers, then runs tasks.
 */
#include "platform/host/HostLoop.h"

#include <algorithm>

#include "platform/engine/core/World.h"
#include "platform/host/HostActivity.h"

namespace outpost {

void HostLoop::answerAfter(double delay, std::string message, std::string text) {
  std::lock_guard lock(mutex_);
  pending_.push_back({std::move(message), std::move(text), std::max(0.0, delay)});
}

void HostLoop::dropPendingAnswers() {
  std::lock_guard lock(mutex_);
  pending_.clear();
}

void HostLoop::runOnUiThread(std::function<void()> task) {
  if (!task) return;
  std::lock_guard lock(mutex_);
  uiTasks_.push_back(std::move(task));
}

ToastQueue::Toast HostLoop::showToast(std::string text) {
  return toasts_.push(std::move(text), clock());
}

double HostLoop::clock() const {
  std::lock_guard lock(mutex_);
  return clock_;
}

void HostLoop::update(World& world) {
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
      // With frames of 0.02 seconds, a delay of 0.05 leaves 0.03, then 0.01, then falls below
      // zero, so the answer is posted by the third update.
      answer.remaining -= dt;
      (answer.remaining <= kEpsilon ? due : waiting).push_back(std::move(answer));
    }
    pending_.swap(waiting);
    tasks.swap(uiTasks_);
  }
  // Posting and running happen after the lock is released: a task may call showToast or
  // runOnUiThread, which take the same non-recursive mutex. Work queued by a task waits for the
  // next update.
  for (auto& answer : due) world.post(kAnswerObject, answer.message, answer.text);
  for (auto& task : tasks) HostActivity::runUiTask(task);
}

}  // namespace outpost
