// Turns SDL's keyboard, mouse, wheel and touch events into the engine's input, and lets go of
// everything held when the window loses focus so no key stays stuck down.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/engine/core/Math.h"

namespace outpost {

class EngineInput;

class SdlInputFeed {
 public:
  explicit SdlInputFeed(EngineInput& input) : input_(input) {}

  // The window's size in screen pixels, to place touches (SDL gives them in 0..1).
  void setWindowSize(int width, int height);
  // While playing the mouse turns the view ("Mouse X"/"Mouse Y"); in menus it moves a pointer.
  void setMouseLook(bool on) { mouseLook_ = on; }
  bool mouseLook() const { return mouseLook_; }
  // Degrees of turn-axis per pixel of mouse motion.
  float lookSensitivity = 0.1f;

  // False for events it has nothing to do with (window, quit...).
  bool handle(const SDL_Event& event);
  // The window went to the background: held keys, buttons and fingers end now.
  void focusLost();

 private:
  EngineInput& input_;
  Vec2 windowSize_{1280, 720};
  bool mouseLook_ = false;
  std::vector<std::int64_t> fingers_;  // down now, to cancel on focus loss
};

}  // namespace outpost
