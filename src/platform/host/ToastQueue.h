// The short toasts a desktop host leaves to the game to draw: shown one after another in the
// order they came, each for a couple of seconds of real time, then faded out.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace outpost {

class ToastQueue {
 public:
  // Turns a toast's text into the player's language; the text itself where there is no entry.
  using TextLookup = std::function<std::string(const std::string&)>;

  struct Toast {
    std::string text;  // as the game asked for it
    double shownAt;    // seconds of real time when it comes on screen
  };
  // The toast on screen at one moment, ready to draw.
  struct Shown {
    std::string text;   // looked up in the player's language
    float opacity = 1;  // 0..1
  };

  // Real time, not game time: a toast stays as long while the game is paused.
  static constexpr double kFadeInSeconds = 0.15;  ///< Seconds from clear to fully shown.
  static constexpr double kShowSeconds = 2.0;     ///< Seconds fully shown, the fade-in included.
  static constexpr double kFadeOutSeconds = 0.5;  ///< Seconds from fully shown to gone.
  // Seconds one toast takes before the next one comes on screen.
  static constexpr double kSlotSeconds = kShowSeconds + kFadeOutSeconds;

  // `keepHistory`: every toast stays listed by all(), for hosts that record what they were
  // asked; otherwise those gone from the screen are forgotten as new ones come.
  explicit ToastQueue(bool keepHistory = false) : keepHistory_(keepHistory) {}

  // Queues `text` at `now` (seconds of real time) behind the toasts still waiting or shown, and
  // returns it with the time it will come on screen. Safe from any thread.
  Toast push(std::string text, double now);
  void setTextLookup(TextLookup lookup);

  // The toasts listed so far, in order.
  std::vector<Toast> all() const;
  // The toast on screen at `now`, as pushed; none between toasts.
  std::optional<Toast> onScreen(double now) const;
  // The same, with its text in the player's language and its opacity at `now`.
  std::optional<Shown> shown(double now) const;

 private:
  static float opacityAt(double age);

  mutable std::mutex mutex_;
  bool keepHistory_;
  std::vector<Toast> toasts_;
  TextLookup lookup_;
};

}  // namespace outpost
