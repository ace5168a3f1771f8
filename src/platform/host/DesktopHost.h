// The host of the desktop build (`--host desktop`, the default there). It is offline: it shows
// no adverts, counts a rewarded video as watched at once, refuses every payment with a toast,
// and leaves its toasts to the game to draw.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/host/HostActivity.h"
#include "platform/host/HostLoop.h"

namespace outpost {

class DesktopHost : public HostActivity {
 public:
  // The toast of a refused payment. A key of the game's localization tables, as all its texts.
  static constexpr const char* kNotAvailable = "此版本中不可用";

  bool present() const override { return true; }
  void call(const std::string& method, const std::vector<HostArg>& args) override;
  void runOnUiThread(std::function<void()> task) override { loop_.runOnUiThread(std::move(task)); }
  void showToast(const std::string& text) override { loop_.showToast(text); }
  const ToastQueue* drawnToasts() const override { return &loop_.toasts(); }

  // How the game's texts read in the player's language, for the toasts it draws.
  void setTextLookup(ToastQueue::TextLookup lookup) {
    loop_.toasts().setTextLookup(std::move(lookup));
  }

  // What runs between frames; DesktopHostSystem drives it.
  HostLoop& loop() { return loop_; }

 private:
  HostLoop loop_;
};

}  // namespace outpost
