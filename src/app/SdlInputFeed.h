// Turns SDL's keyboard, mouse, wheel and touch events into the engine's input, and lets go of
// everything held when the window loses focus so no key stays stuck down.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/engine/core/Math.h"

namespace outpost {

class EngineInput;
class PlayerSettings;

class SdlInputFeed {
 public:
  explicit SdlInputFeed(EngineInput& input) : input_(input) {}

  // The window's size in SDL's window units and its drawable size in pixels, which differ on
  // high-density screens. The engine places the pointer and fingers in drawable pixels, as the
  // UI is laid out (SDL gives mouse positions in window units and fingers in 0..1).
  void setWindowSize(int width, int height) { setWindowSize(width, height, width, height); }
  void setWindowSize(int width, int height, int drawableWidth, int drawableHeight);
  // While playing the mouse is captured and turns the view ("Mouse X"/"Mouse Y"), and its
  // buttons are the game's alone; otherwise it moves the pointer, whose left button presses the
  // UI. Capturing ends a press the pointer still holds, without a click.
  void setMouseLook(bool on);
  bool mouseLook() const { return mouseLook_; }
  // The player's look settings (sensitivity, vertical share, invert), read at every motion so
  // a change shows at once; null: the defaults.
  void setSettings(const PlayerSettings* settings) { settings_ = settings; }

  // Where a mouse event at window units (x, y) lands, in drawable pixels.
  Vec2 toPixels(int x, int y) const;

  // False for events it has nothing to do with (window, quit...).
  bool handle(const SDL_Event& event);
  // The window went to the background: held keys, buttons and fingers end now.
  void focusLost();

 private:
  EngineInput& input_;
  const PlayerSettings* settings_ = nullptr;
  Vec2 windowSize_{1280, 720};
  Vec2 drawableSize_{1280, 720};
  bool mouseLook_ = false;
  std::vector<std::int64_t> fingers_;  // down now, to cancel on focus loss
};

}  // namespace outpost
