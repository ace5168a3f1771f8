// The game in a real window: events into the input, the real-delta frame loop at the world's
// target frame rate, drawing with the SceneRenderer and presenting, until the window closes.
// While the player is in play the mouse is captured to turn the view; whenever the game wants
// the pointer (a panel, the menu) or the window is in the background, it is free and shown.
// F11 switches full screen, F3 the debug overlay and F12 saves a screenshot.
#pragma once
#include <SDL.h>

#include <filesystem>
#include <memory>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/RenderWindow.h"

namespace outpost {

class World;
class SdlInputFeed;

struct WindowedOptions {
  WindowSettings window;
  bool touchControls = false;              ///< Show them even without a touch screen.
  int maxFrames = 0;                       ///< Stop after this many frames; 0 runs until closed.
  std::filesystem::path screenshotFolder;  ///< Where F12 saves; empty: F12 does nothing.
};

class WindowedLoop {
 public:
  // Opens the window; false, with a log line, if none can be made (then run headless).
  bool open(World& world, const WindowedOptions& options);
  // Runs frames until the window closes or the game asks to quit; returns the exit code.
  int run(World& world);
  ~WindowedLoop();

  // Whether the mouse is captured for looking now.
  bool mouseCaptured() const { return captured_; }

 private:
  void handleWindowEvent(World& world, const SDL_WindowEvent& event);
  // True when the event belongs to the window itself and the game must not see it.
  bool windowKey(World& world, const SDL_Event& event);
  // True when the click brings the player back into play rather than firing.
  bool clickBackIntoPlay(World& world, const SDL_Event& event, const SdlInputFeed& feed);
  void updateCapture(bool inPlay, SdlInputFeed& feed);
  void saveScreenshot();
  void resized();

  std::unique_ptr<RenderWindow> window_;
  WindowedOptions options_;
  class SceneRenderer* renderer_ = nullptr;
  bool focused_ = true;
  // Play went on while the window was in the background: the mouse stays free until the
  // player clicks into the view, so the click that brings the window back is no shot and
  // the pointer can still reach the HUD.
  bool awaitingClickIn_ = false;
  bool swallowRelease_ = false;  // the release of that click
  bool captured_ = false;
  bool captureRefusedLogged_ = false;
  bool pendingScreenshot_ = false;
  int screenshots_ = 0;
  Uint64 lastFrameAt_ = 0;  // performance counter at the start of the last frame
};

}  // namespace outpost
