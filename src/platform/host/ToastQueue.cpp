#include "platform/host/ToastQueue.h"

#include <algorithm>

namespace outpost {

ToastQueue::Toast ToastQueue::push(std::string text, double now) {
  std::lock_guard lock(mutex_);
  if (!keepHistory_)
    std::erase_if(toasts_, [now](const Toast& t) { return t.shownAt + kSlotSeconds <= now; });
  const double free = toasts_.empty() ? now : toasts_.back().shownAt + kSlotSeconds;
  toasts_.push_back({std::move(text), std::max(now, free)});
  return toasts_.back();
}

void ToastQueue::setTextLookup(TextLookup lookup) {
  std::lock_guard lock(mutex_);
  lookup_ = std::move(lookup);
}

std::vector<ToastQueue::Toast> ToastQueue::all() const {
  std::lock_guard lock(mutex_);
  return toasts_;
}

std::optional<ToastQueue::Toast> ToastQueue::onScreen(double now) const {
  std::lock_guard lock(mutex_);
  // Toasts come on screen in the order they were queued, so the one showing is the last started.
  auto started = std::find_if(toasts_.rbegin(), toasts_.rend(),
                              [now](const Toast& t) { return t.shownAt <= now; });
  if (started == toasts_.rend() || now >= started->shownAt + kSlotSeconds) return std::nullopt;
  return *started;
}

std::optional<ToastQueue::Shown> ToastQueue::shown(double now) const {
  std::optional<Toast> toast = onScreen(now);
  if (!toast) return std::nullopt;
  TextLookup lookup;
  {
    std::lock_guard lock(mutex_);
    lookup = lookup_;
  }
  // The look-up runs unlocked: it is the game's, and may take its time.
  std::string text = lookup ? lookup(toast->text) : toast->text;
  return Shown{std::move(text), opacityAt(now - toast->shownAt)};
}

float ToastQueue::opacityAt(double age) {
  if (age < kFadeInSeconds) return float(std::max(0.0, age) / kFadeInSeconds);
  if (age < kShowSeconds) return 1;
  return float(std::clamp(1 - (age - kShowSeconds) / kFadeOutSeconds, 0.0, 1.0));
}

}  // namespace outpost
