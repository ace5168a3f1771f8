// The game in a real window: events into the input, the real-delta frame loop at the world's
// target frame rate, drawing with the SceneRenderer and presenting, until the window closes.
// F11 switches full screen and F3 the debug overlay.
#pragma once
#include "platform/engine/render/RenderWindow.h"

namespace outpost {

class World;

struct WindowedOptions {
  WindowSettings window;
  bool touchControls = false;  ///< Show them even without a touch screen.
  int maxFrames = 0;           ///< Stop after this many frames; 0 runs until closed.
};

class WindowedLoop {
 public:
  // Opens the window; false, with a log line, if none can be made (then run headless).
  bool open(World& world, const WindowedOptions& options);
  // Runs frames until the window closes or the game asks to quit; returns the exit code.
  int run(World& world);
  ~WindowedLoop();

 private:
  void handleWindowEvent(World& world, const SDL_WindowEvent& event);
  void resized();

  std::unique_ptr<RenderWindow> window_;
  WindowedOptions options_;
  class SceneRenderer* renderer_ = nullptr;
};

}  // namespace outpost
