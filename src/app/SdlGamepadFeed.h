// Gamepads through SDL's game controller API, into the engine's input. Pads may be plugged in
// and pulled out while the game runs; every pad plugged in works, as one.
//
// In play the left stick walks ("Horizontal", "Vertical"), the right stick turns the view at
// the player's look settings, and the buttons and triggers are keys (Key::PadA...) that the
// input bindings give actions. Out of play the left stick steps like the d-pad, so both move the
// menus' focus through the keyboard navigation, with A to press and B to go back. Pulling out
// the pad in play pauses, as a phone's or console's game does.
#pragma once
#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/input/Key.h"

namespace outpost {

class EngineInput;
class PlayerSettings;

class SdlGamepadFeed {
 public:
  // A held direction in the menus steps again after this long, then at this period. Seconds.
  static constexpr float kRepeatDelay = 0.4f;
  static constexpr float kRepeatPeriod = 0.15f;
  // A stick pushed this far (past the dead zone's response) steps the menus. [0..1]
  static constexpr float kMenuStep = 0.5f;
  // A trigger pulled past this presses its key, and lets go below the lower one. [0..1]
  static constexpr float kTriggerPress = 0.5f;
  static constexpr float kTriggerRelease = 0.35f;

  explicit SdlGamepadFeed(EngineInput& input);
  ~SdlGamepadFeed();
  SdlGamepadFeed(const SdlGamepadFeed&) = delete;
  SdlGamepadFeed& operator=(const SdlGamepadFeed&) = delete;

  // Dead zone, look sensitivity and invert; null: the defaults.
  void setSettings(const PlayerSettings* settings) { settings_ = settings; }

  // False for events it has nothing to do with.
  bool handle(const SDL_Event& event);
  // Once a frame, before the world steps by `seconds`: the right stick turns the view for that
  // long, and a direction held in the menus repeats.
  void frame(float seconds);
  // The window went to the background: the sticks and buttons let go.
  void focusLost();

  std::size_t connected() const { return pads_.size(); }
  Vec2 leftStick() const { return left_; }
  Vec2 rightStick() const { return right_; }

  // The key of a game controller button; nothing for buttons the game does not use.
  static std::optional<Key> keyOf(SDL_GameControllerButton button);

 private:
  struct Pad {
    SDL_GameController* controller;
    SDL_JoystickID id;
  };
  const PlayerSettings& settings() const;
  void open(int deviceIndex);
  void close(SDL_JoystickID id);
  void trigger(bool right, float value);
  void walk();
  void letGo();
  void menuStep(float seconds);
  void setKey(Key key, bool down);

  EngineInput& input_;
  const PlayerSettings* settings_ = nullptr;
  bool initialised_ = false;
  std::vector<Pad> pads_;
  Vec2 left_, right_;  // raw, -1..1, y up
  bool walking_ = false;
  bool triggerHeld_[2] = {false, false};
  std::vector<Key> held_;        // pad keys down now
  std::optional<Key> stickKey_;  // the d-pad key the left stick holds in the menus
  float stickHeldFor_ = 0;
  float nextRepeat_ = 0;
};

}  // namespace outpost
