// The real program in a real X server, played through real X input: Xvfb for the display,
// xdotool for the mouse and keys. What the clicks did is read from the saved store, and what the
// mouse did from the program's own screenshots (F12).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/GameSession.h"
#include "modes/SavedProgress.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/render/Image.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/UiPlacement.h"
#include "support/ChildProcess.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "support/XvfbDisplay.h"

namespace outpost {
namespace {

namespace fs = std::filesystem;
using testing::ChildProcess;
using testing::XvfbDisplay;

// Where the menu's buttons are in a 1280 x 720 window, from the shipped menu scene itself.
Vec2 menuButtonCentre(const std::string& path) {
  testing::ScopedEnvironment env;
  env.set("XDG_DATA_HOME", ::testing::TempDir());
  AppOptions options;
  options.headless = true;
  options.fresh = true;
  GameSession layout(options);
  if (!layout.loadFirstScene()) return {};
  SceneObject* o = layout.world().find(path);
  if (!o || !Canvas::of(*o) || !UiPlacement::of(*o)) return {};
  return Canvas::of(*o)->toScreen(UiPlacement::of(*o)->referenceRect()).center();
}

// The share of pixels in the band of the view between the HUD's top and bottom rows that
// differ clearly between two pictures of the same size.
double changedShare(const Image& a, const Image& b) {
  if (a.width() != b.width() || a.height() != b.height() || a.empty()) return 1;
  int changed = 0, all = 0;
  for (int y = a.height() * 36 / 100; y < a.height() * 66 / 100; ++y)
    for (int x = 0; x < a.width(); x += 2, ++all) {
      const Rgba8 p = a.at(x, y), q = b.at(x, y);
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++changed;
    }
  return double(changed) / double(all);
}

class RealProgramUnderX : public ::testing::Test {
 protected:
  RealProgramUnderX() : x_(1600, 900) {
    LogSinks::get().setEcho(false);
    data_ = folder_.path() / "data";
    shots_ = data_ / "outpost-strike" / "screenshots";
    log_ = (folder_.path() / "game.log").string();
  }
  ~RealProgramUnderX() override { LogSinks::get().setEcho(true); }

  void SetUp() override {
    if (x_.display().empty()) GTEST_SKIP() << x_.whyNot();
    ASSERT_EQ(x_.run("xdotool version"), 0)
        << "xdotool is missing: scripts/install-deps.sh installs it";
  }

  // Starts the game in a window on the display; the window's id once it shows.
  std::string launch(const std::vector<std::string>& options = {}) {
    std::vector<std::string> args = {OUTPOST_BINARY};
    args.insert(args.end(), options.begin(), options.end());
    const bool started = game_.start(
        args,
        {"DISPLAY=" + x_.display(), "XDG_DATA_HOME=" + data_.string(), "SDL_VIDEODRIVER=x11",
         "SDL_AUDIODRIVER=dummy", "OUTPOST_ASSETS=" OUTPOST_SOURCE_ASSETS,
         // The X and GL libraries' own allocations at exit are not
         // what this test is about.
         "ASAN_OPTIONS=detect_leaks=0"},
        log_);
    if (!started) return {};
    // Searched again and again rather than once with xdotool's own waiting: that single search
    // has come back empty while the game was still starting, and failed a game that did nothing
    // wrong.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end && game_.running()) {
      const std::string found = x_.output("xdotool search --onlyvisible --name 'Outpost Strike'");
      if (!found.empty()) return found.substr(0, found.find('\n'));
      wait(0.1);
    }
    return {};
  }
  std::string noWindow() {
    return std::string("no game window showed") + (game_.running() ? "" : " and the game ended") +
           "; the game said:\n" + gameLog();
  }
  std::string gameLog() const {
    std::ifstream in(log_);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  // Whether the game wrote `line` to its log within `seconds`.
  bool saidWithin(const std::string& line, double seconds) {
    for (double waited = 0; waited < seconds; waited += 0.05) {
      if (gameLog().find(line) != std::string::npos) return true;
      wait(0.05);
    }
    return false;
  }
  static void wait(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  // Presses F12 and waits for the program to say it saved the picture; the picture.
  std::optional<Image> screenshot() {
    const fs::path path = shots_ / ("screenshot-" + std::to_string(++shots_taken_) + ".png");
    if (x_.run("xdotool key F12") != 0) return std::nullopt;
    if (saidWithin("Screenshot saved to " + path.string(), 30)) return Image::load(path.string());
    ADD_FAILURE() << "no screenshot " << path << "; the game said:\n" << gameLog();
    return std::nullopt;
  }
  void clickAt(const std::string& window, Vec2 at) {
    EXPECT_EQ(x_.run("xdotool mousemove --window " + window + " " + std::to_string(int(at.x)) +
                     " " + std::to_string(int(at.y)) + " click 1"),
              0);
  }
  int storedCoins() {
    PreferenceStore store = PreferenceStore::openFile(data_ / "outpost-strike" / "prefs.sqlite3");
    return store.readInt(SavedProgress::TotalCash);
  }

  testing::TempFolder folder_;
  XvfbDisplay x_;
  ChildProcess game_;
  fs::path data_, shots_;
  std::string log_;
  int shots_taken_ = 0;
};

TEST_F(RealProgramUnderX, ClicksCloseTheRewardAndPayFreeCoinsAndEscapeTwiceQuits) {
  const Vec2 close = menuButtonCentre("RewardPanel/Panel/Card/CloseBtn");
  const Vec2 freeCoins = menuButtonCentre("Canvas/Main/FreeCoinsBtn");
  ASSERT_NE(close, Vec2{});
  const std::string window = launch();
  ASSERT_FALSE(window.empty()) << noWindow();
  // The login reward pops up two seconds into the first start.
  ASSERT_TRUE(saidWithin("Login rewards", 60)) << gameLog();
  wait(0.5);
  auto withReward = screenshot();
  clickAt(window, close);
  wait(0.5);
  auto closed = screenshot();
  ASSERT_TRUE(withReward && closed);
  const Rgba8 before = withReward->at(int(close.x), int(close.y));
  const Rgba8 after = closed->at(int(close.x), int(close.y));
  EXPECT_GT(
      std::abs(before.r - after.r) + std::abs(before.g - after.g) + std::abs(before.b - after.b),
      60)
      << "the reward's close button is no longer drawn after the click";
  clickAt(window, freeCoins);
  wait(0.5);
  // The back key twice leaves the game, from the menu.
  EXPECT_EQ(x_.run("xdotool key Escape"), 0);
  wait(0.3);
  EXPECT_EQ(x_.run("xdotool key Escape"), 0);
  EXPECT_EQ(game_.waitForExit(20), 0) << gameLog();
  EXPECT_EQ(storedCoins(), 500 + 100) << "the first day's gift and the free coins";
}

TEST_F(RealProgramUnderX, TheCapturedMouseTurnsTheViewInAMission) {
  const std::string window = launch({"--scene", "1"});
  ASSERT_FALSE(window.empty()) << noWindow();
  EXPECT_EQ(x_.run("xdotool mousemove --window " + window + " 640 360"), 0);
  // In play, once the briefing has faded: two pictures a moment apart show the same view.
  std::optional<Image> still;
  for (int tries = 0; tries < 60 && !still; ++tries) {
    auto first = screenshot();
    wait(0.4);
    auto second = screenshot();
    if (!first || !second) break;
    if (changedShare(*first, *second) < 0.05) still = second;
  }
  ASSERT_TRUE(still) << "the view never stood still without the mouse";
  EXPECT_EQ(x_.run("xdotool mousemove_relative -- 150 0"), 0);
  wait(0.4);
  auto turned = screenshot();
  ASSERT_TRUE(turned);
  EXPECT_GT(changedShare(*still, *turned), 0.2) << "the mouse turned the view";
  EXPECT_EQ(game_.stop(), 0) << "a window's close request ends the game cleanly";
}

}  // namespace
}  // namespace outpost
