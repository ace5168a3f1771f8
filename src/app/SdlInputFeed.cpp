/*
 * Routes SDL events to the matching EngineInput calls and reports whether an event was handled, so
 * the caller can offer the rest elsewhere. Keys and buttons go through SdlKeyMap, while positions
 * are scaled to drawable pixels, so the sizes must be current before events arrive. The mouse-look
 * flag decides whether motion turns the view or moves the pointer. Finger ids are kept from down
 * to up, so that losing focus can cancel the touches still open.
 */
#include "app/SdlInputFeed.h"

#include "app/SdlKeyMap.h"

#include <vector>

#include "platform/engine/core/PlayerSettings.h"
#include "platform/engine/input/EngineInput.h"

namespace outpost {

void SdlInputFeed::setWindowSize(int width, int height, int drawableWidth, int drawableHeight) {
  // Sizes of zero or less become 1, because toPixels divides by the window size.
  auto size = [](int w, int h) { return Vec2{float(w > 0 ? w : 1), float(h > 0 ? h : 1)}; };
  windowSize_ = size(width, height);
  drawableSize_ = size(drawableWidth, drawableHeight);
}

void SdlInputFeed::setMouseLook(bool on) {
  if (on == mouseLook_) return;
  mouseLook_ = on;
  if (on) input_.cancelPointer();
}

Vec2 SdlInputFeed::toPixels(int x, int y) const {
  // With a window 1280 wide and a drawable 2560 wide, x = 100 gives 100 * 2560 / 1280 = 200.
  return {float(x) * drawableSize_.x / windowSize_.x, float(y) * drawableSize_.y / windowSize_.y};
}

bool SdlInputFeed::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const auto key = SdlKeyMap::fromScancode(e.key.keysym.scancode);
      if (!key) return false;
      if (e.type == SDL_KEYDOWN)
        input_.pressKey(*key);
      else
        input_.releaseKey(*key);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touch screens also send made-up mouse events; the finger events already cover them.
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      const auto key = SdlKeyMap::fromMouseButton(e.button.button);
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // A button without a mapping presses no key, yet its event still counts as handled.
      if (key) {
        if (down)
          input_.pressKey(*key);
        else
          input_.releaseKey(*key);
      }
      // A captured mouse has no pointer on screen: its clicks are the game's alone.
      if (e.button.button == SDL_BUTTON_LEFT && !mouseLook_) {
        // The position goes first so that the press or release lands where the click happened,
        // even if no motion event came before it.
        input_.setPointerPosition(toPixels(e.button.x, e.button.y));
        if (down)
          input_.pressPointer();
        else
          input_.releasePointer();
      }
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      if (mouseLook_) {
        static const PlayerSettings defaults;
        const PlayerSettings& look = settings_ ? *settings_ : defaults;
        const float perPixel = look.mouseDegreesPerPixel();
        // Screen y grows downwards; looking up is +.
        const Vec2 units =
            look.lookUnits({float(e.motion.xrel) * perPixel, -float(e.motion.yrel) * perPixel});
        if (units.x != 0) input_.addAxisDelta(kAxisMouseX, units.x);
        if (units.y != 0) input_.addAxisDelta(kAxisMouseY, units.y);
      } else {
        input_.setPointerPosition(toPixels(e.motion.x, e.motion.y));
      }
      return true;
    case SDL_MOUSEWHEEL: {
      // The precise value keeps fractions of a step; the whole-step count serves when it is zero.
      float steps = e.wheel.preciseY != 0 ? e.wheel.preciseY : float(e.wheel.y);
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      input_.scrollWheel(steps);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const Vec2 at{e.tfinger.x * drawableSize_.x, e.tfinger.y * drawableSize_.y};
      const auto id = std::int64_t(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        input_.beginTouch(id, at);
        fingers_.push_back(id);
      } else if (e.type == SDL_FINGERMOTION) {
        input_.moveTouch(id, at);
      } else {
        input_.endTouch(id, at);
        // A finished touch leaves the list, or focusLost would cancel it as well.
        std::erase(fingers_, id);
      }
      return true;
    }
    default:
      return false;
  }
}

void SdlInputFeed::focusLost() {
  input_.releaseAll();
  for (std::int64_t id : fingers_) input_.cancelTouch(id);
  fingers_.clear();
}

}  // namespace outpost
