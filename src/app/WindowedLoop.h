// The game in a real window: events into the input, the real-delta frame loop at the world's
// target frame rate, drawing with the SceneRenderer and presenting, until the window closes.
// While the player is in play the mouse is captured to turn the view; whenever the game wants
// the pointer (a panel, the menu) or the window is in the background, it is free and shown.
// F11 switches full screen, F3 the debug overlay and F12 saves a screenshot. Gamepads work
// through SdlGamepadFeed. The player's display settings (full screen, vsync, frame-rate cap,
// frame counter) apply at once when the settings screen changes them; in a play scene, the
// window going to the background pauses play unless the player turned that off.
#pragma once
#include <SDL.h>

#include <filesystem>
#include <memory>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/RenderWindow.h"

namespace outpost {

class World;
class SdlInputFeed;
class SdlGamepadFeed;
class PlayerSettings;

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
  WindowedLoop();
  ~WindowedLoop();

  // Whether the mouse is captured for looking now.
  bool mouseCaptured() const { return captured_; }
  // The pads plugged in; null before the window opens.
  const SdlGamepadFeed* gamepads() const { return gamepads_.get(); }
  // Frames per second over the last half second, as the counter shows it.
  float measuredFrameRate() const { return *frameRate_; }
  bool fullscreen() const;
  bool vsync() const { return vsync_; }

 private:
  void handleWindowEvent(World& world, const SDL_WindowEvent& event);
  // True when the event belongs to the window itself and the game must not see it.
  bool windowKey(World& world, const SDL_Event& event);
  // True when the click brings the player back into play rather than firing.
  bool clickBackIntoPlay(World& world, const SDL_Event& event, const SdlInputFeed& feed);
  void updateCapture(bool inPlay, SdlInputFeed& feed);
  void saveScreenshot();
  void resized();
  // Full screen and vsync follow the settings when the settings change.
  void applyDisplaySettings(const PlayerSettings& settings);
  void countFrame(Uint64 now, Uint64 frequency);
  static void drawFrameRate(World& world, struct SceneFrame& frame, float fps);

  std::unique_ptr<RenderWindow> window_;
  std::unique_ptr<SdlGamepadFeed> gamepads_;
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
  // The settings' full screen and vsync last applied: a change of the setting applies, while
  // the command line's choice holds until then.
  bool settingFullscreen_ = false, settingVsync_ = true;
  bool vsync_ = true;
  std::shared_ptr<float> frameRate_ = std::make_shared<float>(0.0f);
  int framesCounted_ = 0;
  Uint64 countingSince_ = 0;
};

}  // namespace outpost
