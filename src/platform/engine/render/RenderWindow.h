// The game's SDL window with its GL context: size, fullscreen, vsync and presenting frames.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/engine/render/GlContext.h"

namespace outpost {

struct WindowSettings {
  std::string title = "Outpost Strike";
  int width = 1280;  ///< Client area in screen pixels. [Limit: >= 1]
  int height = 720;  ///< [Limit: >= 1]
  bool resizable = true;
  bool fullscreen = false;  ///< Borderless at the desktop's resolution.
  bool vsync = true;
  // Never shown: for screenshots and tests. Under SDL's offscreen driver every window is hidden.
  bool hidden = false;
#ifdef OUTPOST_GLES
  GlApi api = GlApi::Es30;  // what phones have
#else
  GlApi api = GlApi::Core33;
#endif
};

struct PixelSize {
  int width = 0, height = 0;
  bool operator==(const PixelSize&) const = default;
};

class RenderWindow {
 public:
  // Null, with an error line in the log naming the cause, when there is no video driver or no
  // GL context can be made (no display and no offscreen driver, missing GL libraries).
  static std::unique_ptr<RenderWindow> open(const WindowSettings& settings);

  RenderWindow(const RenderWindow&) = delete;
  RenderWindow& operator=(const RenderWindow&) = delete;
  ~RenderWindow();

  SDL_Window* handle() const { return window_; }
  GlContext& context() { return *context_; }
  GlslDialect dialect() const { return context_->dialect(); }

  // What GL draws into; differs from the window size on high-density screens.
  PixelSize drawableSize() const;
  void setFullscreen(bool on);
  bool fullscreen() const;
  // Adaptive vsync where the driver has it, else plain vsync. False if the driver refused.
  bool setVsync(bool on);
  void setTitle(const std::string& title);
  // Shows the finished frame.
  void present();

 private:
  RenderWindow(SDL_Window* window, std::unique_ptr<GlContext> context);

  SDL_Window* window_;
  std::unique_ptr<GlContext> context_;
};

}  // namespace outpost
