// The engine's input service: what keys, actions, axes, the pointer and touches did this frame.
// Every source writes it (the window, the touch controls, the console, the bot); game code reads.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/input/Action.h"
#include "platform/engine/input/InputBindings.h"
#include "platform/engine/input/Key.h"
#include "platform/engine/input/Touch.h"

namespace outpost {

// Frames: sources may write at any time; what they write shows from the next beginFrame() and
// the frame's reads agree with each other whichever component reads first. So a press is "down"
// in exactly one frame and its release "up" in exactly one frame, even when both came between the
// same two frames (then the key reads down and up, but not held). endFrame() retires the frame's
// one-frame events, so reads between frames see only what is held.
class EngineInput {
 public:
  // The mouse as a pointer; each finger is a pointer with the source's id for it.
  static constexpr std::int64_t kMousePointer = -1;

  // One thing a pointer did. The frame shows them in the order they happened, so a quick click
  // between two frames still presses and releases where it happened.
  struct PointerAction {
    enum class Kind : std::uint8_t { Press, Move, Release, Cancel };
    std::int64_t pointer = kMousePointer;
    Kind kind = Kind::Press;
    Vec2 position;  ///< Window pixels, origin top left, y down.
  };

  EngineInput();  ///< With InputBindings::defaults().
  explicit EngineInput(InputBindings bindings);

  void beginFrame();
  void endFrame();

  // --- Written by sources ---
  // A press of a key already held (auto-repeat) and a release of a key not held change nothing.
  void pressKey(Key key);
  void releaseKey(Key key);
  // Virtual buttons (touch controls, the bot): the action acts as if one of its keys were used.
  void pressAction(Action action);
  void releaseAction(Action action);
  // A value the axis keeps until it is set again, as a stick or a console command gives it.
  void setAxis(std::string_view axis, float value);
  // Motion that counts for the coming frame only, as the mouse gives it; deltas add up.
  void addAxisDelta(std::string_view axis, float delta);
  // Wheel steps, + away from the user: feeds kAxisScrollWheel, and taps WheelUp or WheelDown for
  // each whole step.
  void scrollWheel(float steps);
  void setPointerPosition(Vec2 position);  ///< Window pixels, origin top left, y down.
  void pressPointer();
  void releasePointer();
  // The mouse pointer's press ends without a release, as when the mouse is captured for looking.
  void cancelPointer();
  void beginTouch(std::int64_t id, Vec2 position);
  void moveTouch(std::int64_t id, Vec2 position);
  void endTouch(std::int64_t id, Vec2 position);
  void cancelTouch(std::int64_t id);
  // Lets go of every key, action and the pointer, as when the window loses focus.
  void releaseAll();

  // --- Written by the UI, for the current frame
  // The UI has used this press of `key`: until the key is pressed again, the game reads it as
  // neither down, held nor up (so a click on a button is no shot, an Enter in a menu no jump).
  void takeKey(Key key);
  // The UI has taken this finger: it shows as taken (Touch::takenByUi) until it ends.
  void takeTouch(std::int64_t id);
  // The game says whether the player is in play: the mouse turns the view, the on-screen
  // controls show and the keys steer; otherwise the pointer and the keys are for the UI.
  void setInPlay(bool inPlay) { inPlay_ = inPlay; }
  bool inPlay() const { return inPlay_; }
  // A screen waits for the player to press the key to bind: the menus' keyboard and pad
  // navigation leave every key alone meanwhile.
  void setKeyCapture(bool on) { keyCapture_ = on; }
  bool keyCapture() const { return keyCapture_; }

  // --- Read by the game, for the current frame ---
  bool keyDown(Key key) const;  ///< Pressed this frame.
  bool keyUp(Key key) const;    ///< Released this frame.
  bool keyHeld(Key key) const;
  // Pressed this frame, even if the UI used the press (a click is still Mouse0).
  bool keyDownRaw(Key key) const;
  bool actionDown(Action action) const;  ///< A bound key or the virtual button went down.
  bool actionUp(Action action) const;
  bool actionHeld(Action action) const;
  // The held part is the bound keys' -1/0/+1 or the value set, whichever is further from 0 (so
  // a key and a half-pushed stick never add up past the stick's range); this frame's deltas are
  // added on top. An axis nobody binds or feeds reads 0.
  float axis(std::string_view name) const;
  Vec2 pointerPosition() const { return pointer_.position; }
  bool pointerDown() const { return pointer_.button.down; }
  bool pointerUp() const { return pointer_.button.up; }
  bool pointerHeld() const { return pointer_.button.held; }
  const std::vector<Touch>& touches() const { return touches_; }
  // What the mouse pointer and the fingers did since the previous frame, in order.
  const std::vector<PointerAction>& pointerActions() const { return shownActions_; }

  // Changes apply at once, also to keys already held.
  const InputBindings& bindings() const { return bindings_; }
  InputBindings& bindings() { return bindings_; }
  void setBindings(InputBindings bindings);

 private:
  // One pressable thing: what the sources last did to it, and what the frame shows.
  struct Button {
    bool live = false;
    bool pressedSince = false;
    bool releasedSince = false;
    bool held = false, down = false, up = false;
    bool taken = false;  // the UI used this press
    void press();
    void release();
    void publish();
    void retire() { down = up = false; }
  };
  struct TrackedTouch {
    std::int64_t id;
    Vec2 position;
    Vec2 shownPosition;  // where the last published frame saw it
    bool beganSince = true;
    bool movedSince = false;
    bool ending = false;
    TouchPhase endPhase = TouchPhase::Ended;
    bool endShown = false;
    bool taken = false;
  };
  struct Pointer {
    Vec2 pending, position;
    Button button;
  };
  using AxisValues = std::map<std::string, float, std::less<>>;

  bool keyFlag(Key key, bool Button::*flag) const;
  bool anyKey(const std::vector<Key>& keys, bool Button::*flag) const;
  void queueAction(std::int64_t pointer, PointerAction::Kind kind, Vec2 position);
  bool actionFlag(Action action, bool Button::*flag) const;
  TrackedTouch* liveTouch(std::int64_t id);
  void publishTouches();
  static float lookup(const AxisValues& values, std::string_view name);
  static bool usable(std::string_view axis, float value);

  InputBindings bindings_;
  std::array<Button, kKeyCount> keys_{};
  std::array<Button, kActionCount> actions_{};
  AxisValues setAxes_, shownAxes_;
  AxisValues pendingDeltas_, shownDeltas_;
  Pointer pointer_;
  std::vector<TrackedTouch> tracked_;
  std::vector<Touch> touches_;
  float wheelGathered_ = 0;  // wheel steps not yet tapped, -1..1
  std::vector<PointerAction> pendingActions_, shownActions_;
  bool inPlay_ = false;
  bool keyCapture_ = false;
};

}  // namespace outpost
