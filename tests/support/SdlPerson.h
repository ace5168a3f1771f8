// A person at the window: mouse, keys, wheel and fingers as SDL events on SDL's queue, each sent
// at the end of the frame it is due in, so the windowed loop reads them as a device delivers
// them: between frames, at real frame times.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/WorldSystem.h"

namespace outpost::testing {

class SdlPerson : public WorldSystem {
 public:
  // Window positions are in window units (origin top left, y down); `inFrames` 1 is the next
  // frame's events.
  void moveMouse(Vec2 to, Vec2 by = {}, int inFrames = 1) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = int(to.x);
    e.motion.y = int(to.y);
    e.motion.xrel = int(by.x);
    e.motion.yrel = int(by.y);
    at(inFrames, e);
  }
  // Relative motion only, as a captured mouse reports it.
  void turnMouse(int dx, int dy, int inFrames = 1) {
    moveMouse({640, 360}, Vec2{float(dx), float(dy)}, inFrames);
  }
  void pressMouse(Vec2 where, int inFrames = 1, Uint8 button = SDL_BUTTON_LEFT) {
    at(inFrames, mouseButton(SDL_MOUSEBUTTONDOWN, where, button));
  }
  void releaseMouse(Vec2 where, int inFrames = 1, Uint8 button = SDL_BUTTON_LEFT) {
    at(inFrames, mouseButton(SDL_MOUSEBUTTONUP, where, button));
  }
  // Moves there, presses, and lets go `heldFrames` later.
  void click(Vec2 where, int inFrames = 1, int heldFrames = 2) {
    moveMouse(where, {}, inFrames);
    pressMouse(where, inFrames);
    releaseMouse(where, inFrames + heldFrames);
  }
  // Presses at `from`, moves to `to` in `steps` frames, lets go there.
  void drag(Vec2 from, Vec2 to, int steps = 5, int inFrames = 1) {
    moveMouse(from, {}, inFrames);
    pressMouse(from, inFrames);
    for (int i = 1; i <= steps; ++i)
      moveMouse(from + (to - from) * (float(i) / float(steps)), {}, inFrames + i);
    releaseMouse(to, inFrames + steps + 1);
  }
  void pressKey(SDL_Scancode key, int inFrames = 1) { at(inFrames, keyEvent(SDL_KEYDOWN, key)); }
  void releaseKey(SDL_Scancode key, int inFrames = 1) { at(inFrames, keyEvent(SDL_KEYUP, key)); }
  void tapKey(SDL_Scancode key, int inFrames = 1, int heldFrames = 3) {
    pressKey(key, inFrames);
    releaseKey(key, inFrames + heldFrames);
  }
  // Fingers are placed as SDL reports them: 0..1 across the window.
  void finger(Uint32 type, SDL_FingerID id, Vec2 where, Vec2 window, int inFrames = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = where.x / window.x;
    e.tfinger.y = where.y / window.y;
    at(inFrames, e);
  }
  void tap(SDL_FingerID id, Vec2 where, Vec2 window, int inFrames = 1, int heldFrames = 2) {
    finger(SDL_FINGERDOWN, id, where, window, inFrames);
    finger(SDL_FINGERUP, id, where, window, inFrames + heldFrames);
  }
  void windowEvent(Uint8 change, int inFrames = 1) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = change;
    at(inFrames, e);
  }

  // Nothing is left to send.
  bool idle() const { return due_.empty(); }

  void endFrame(World&) override {
    ++frame_;
    std::erase_if(due_, [this](Due& d) {
      if (d.frame > frame_) return false;
      SDL_PushEvent(&d.event);
      return true;
    });
  }

 private:
  struct Due {
    long frame;
    SDL_Event event;
  };
  static SDL_Event mouseButton(Uint32 type, Vec2 where, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = int(where.x);
    e.button.y = int(where.y);
    return e;
  }
  static SDL_Event keyEvent(Uint32 type, SDL_Scancode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = key;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
  }
  void at(int inFrames, const SDL_Event& e) { due_.push_back({frame_ + inFrames - 1, e}); }

  long frame_ = 0;
  std::vector<Due> due_;
};

}  // namespace outpost::testing
