// A virtual X display for one test: Xvfb started on a free display number and stopped with the
// test, so the real program can open a real X window and take real X input (xdotool).
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/ChildProcess.h"

namespace outpost::testing {

class XvfbDisplay {
 public:
  XvfbDisplay(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) {
      whyNot_ = "no pipe for Xvfb to report its display on";
      return;
    }
    // Xvfb picks a free display itself and writes its number to the descriptor it is given.
    const bool started =
        server_.start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                       std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten",
                       "tcp", "-noreset"},
                      {}, logPath());
    close(fds[1]);
    if (!started) {
      whyNot_ = "Xvfb cannot be started (is the xvfb package installed?)";
      close(fds[0]);
      return;
    }
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&wait, 1, 15000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      whyNot_ = "Xvfb did not start a display (see " + logPath() + ")";
      server_.stop();
      return;
    }
    display_ = ":" + number;
  }

  // Empty when no display could be started; then whyNot() says why.
  const std::string& display() const { return display_; }
  const std::string& whyNot() const { return whyNot_; }

  // Runs a command with DISPLAY set to this display; its exit status.
  int run(const std::string& command) const {
    return std::system(("DISPLAY=" + display_ + " " + command + " >/dev/null 2>&1").c_str());
  }
  // The same, with what it printed on standard output.
  std::string output(const std::string& command) const {
    std::string out;
    if (FILE* p = popen(("DISPLAY=" + display_ + " " + command + " 2>/dev/null").c_str(), "r")) {
      char buffer[256];
      while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
      pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
  }

 private:
  static std::string logPath() { return ::testing::TempDir() + "xvfb.log"; }

  ChildProcess server_;
  std::string display_;
  std::string whyNot_;
};

}  // namespace outpost::testing
