// The empty host handle: the game runs with no activity behind it (plain desktop runs, tests).
// Every call is dropped, and the game sees the activity as absent.
#pragma once

#include "platform/host/HostActivity.h"

namespace outpost {

class NoHost : public HostActivity {
 public:
  bool present() const override { return false; }
  void call(const std::string&, const std::vector<HostArg>&) override {}
  void runOnUiThread(std::function<void()>) override {}
  void showToast(const std::string&) override {}
};

}  // namespace outpost
