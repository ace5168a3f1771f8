/*
 * Translates SDL controller events into the engine's keys and axes. handle() records stick
 * positions and passes on buttons, triggers and walking as they arrive; frame() does what depends
 * on time, namely turning the view and repeating menu steps. All pads write to the same stick,
 * trigger and key state. Whatever this feed has pressed is remembered, so letGo() can release it
 * when a pad is pulled out or the focus is lost.
 */
#include "app/SdlGamepadFeed.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/PlayerSettings.h"
#include "platform/engine/input/EngineInput.h"
#include "platform/engine/input/InputBindings.h"

namespace outpost {

namespace {

// The raw range is lopsided: -32768 / 32767 falls just below -1, and the clamp brings it back.
float axisValue(Sint16 raw) {
  return std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

SdlGamepadFeed::SdlGamepadFeed(EngineInput& input) : input_(input) {
  // A pad's events arrive while the window is in the background too: the focus-loss pause
  // keeps them from playing on their own, and tests run windows that never get focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  initialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // A failure is not fatal: the game runs on without pads, and the destructor skips shutting down
  // a subsystem that never started.
  if (!initialised_) log::info(std::string("No gamepad support here: ") + SDL_GetError());
}

SdlGamepadFeed::~SdlGamepadFeed() {
  // Controllers have to be closed before their subsystem is shut down.
  for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
  pads_.clear();
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

const PlayerSettings& SdlGamepadFeed::settings() const {
  // Shared by all feeds without settings, and static so the returned reference stays valid.
  static const PlayerSettings defaults;
  return settings_ ? *settings_ : defaults;
}

std::optional<Key> SdlGamepadFeed::keyOf(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return Key::PadA;
    case SDL_CONTROLLER_BUTTON_B:
      return Key::PadB;
    case SDL_CONTROLLER_BUTTON_X:
      return Key::PadX;
    case SDL_CONTROLLER_BUTTON_Y:
      return Key::PadY;
    case SDL_CONTROLLER_BUTTON_BACK:
      return Key::PadBack;
    case SDL_CONTROLLER_BUTTON_START:
      return Key::PadStart;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return Key::PadLeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return Key::PadRightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return Key::PadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return Key::PadRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::PadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::PadRight;
    default:
      return std::nullopt;
  }
}

void SdlGamepadFeed::open(int deviceIndex) {
  // Plain joysticks that SDL has no controller mapping for are ignored.
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    log::warning(std::string("A gamepad could not be opened: ") + SDL_GetError());
    return;
  }
  // A device index can shift as pads come and go, while the instance id stays the same for as long
  // as the pad is connected. Removal events name the pad by this id.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (std::any_of(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; })) {
    // Opening a controller again adds a reference to the same one, so this close only gives back
    // the extra reference and the first stays usable.
    SDL_GameControllerClose(controller);  // the same pad, reported twice
    return;
  }
  pads_.push_back({controller, id});
  const char* name = SDL_GameControllerName(controller);
  log::info(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
}

void SdlGamepadFeed::close(SDL_JoystickID id) {
  auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
  if (it == pads_.end()) return;
  SDL_GameControllerClose(it->controller);
  pads_.erase(it);
  log::info("Gamepad disconnected");
  // Read before letGo() sends its releases, so the answer is the state in which the pad was lost.
  const bool wasPlaying = input_.inPlay();
  // Releases the keys held on the other pads too, as the state is shared. Their later button-up
  // events then change nothing.
  letGo();
  // The player cannot answer the game any more: play waits on the pause panel.
  if (wasPlaying) {
    // Pressed and released at once, so that no pause action stays held.
    input_.pressAction(Action::Pause);
    input_.releaseAction(Action::Pause);
  }
}

void SdlGamepadFeed::setKey(Key key, bool down) {
  // Only a change of state goes to the input. A second pad pressing A while it is held adds no
  // second press, and the first of the two to let go releases the key.
  const bool held = std::find(held_.begin(), held_.end(), key) != held_.end();
  if (down == held) return;
  if (down) {
    held_.push_back(key);
    input_.pressKey(key);
  } else {
    std::erase(held_, key);
    input_.releaseKey(key);
  }
}

void SdlGamepadFeed::trigger(bool right, float value) {
  bool& held = triggerHeld_[right ? 1 : 0];
  // The gap between the two thresholds stops a trigger resting near one of them from flickering. A
  // pull to 0.55 presses, easing to 0.4 still holds, and 0.34 releases. Repeated calls with the
  // same state are dropped by setKey().
  if (!held && value > kTriggerPress) held = true;
  if (held && value < kTriggerRelease) held = false;
  setKey(right ? Key::PadRightTrigger : Key::PadLeftTrigger, held);
}

void SdlGamepadFeed::walk() {
  const Vec2 move = settings().stickResponse(left_);
  // Only a stick that moves or moved writes the axes, so it leaves the keys and the touch
  // stick alone while it rests.
  if (move == Vec2{} && !walking_) return;
  // Coming to rest still passes the check above once, so the axes get a final zero and walking
  // stops.
  walking_ = move != Vec2{};
  input_.setAxis(kAxisHorizontal, move.x);
  input_.setAxis(kAxisVertical, move.y);
}

bool SdlGamepadFeed::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // `which` means two things: a device index when a pad is added, an instance id when one is
      // removed.
      open(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      close(e.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto key = keyOf(SDL_GameControllerButton(e.cbutton.button)))
        setKey(*key, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      const float v = axisValue(e.caxis.value);
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
          left_.x = v;
          walk();
          break;
        case SDL_CONTROLLER_AXIS_LEFTY:
          left_.y = -v;
          walk();
          break;  // SDL's y grows down
        case SDL_CONTROLLER_AXIS_RIGHTX:
          right_.x = v;
          break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
          right_.y = -v;
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          trigger(false, v);
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
          trigger(true, v);
          break;
        default:
          break;
      }
      return true;
    }
    default:
      return false;
  }
}

// Holds at most one direction key for the left stick. Entering play leaves `wanted` empty, so a
// direction still held is released by the same path as a stick let go.
void SdlGamepadFeed::menuStep(float seconds) {
  std::optional<Key> wanted;
  const Vec2 push = settings().stickResponse(left_);
  if (!input_.inPlay() && push.length() > kMenuStep) {
    // The larger part of the push wins, and an exact diagonal counts as vertical.
    if (std::abs(push.x) > std::abs(push.y))
      wanted = push.x > 0 ? Key::PadRight : Key::PadLeft;
    else
      wanted = push.y > 0 ? Key::PadUp : Key::PadDown;
  }
  // A new direction steps at once and restarts the delay. The key goes straight to the input and
  // not through held_, so letGo() has to release it separately.
  if (wanted != stickKey_) {
    if (stickKey_) input_.releaseKey(*stickKey_);
    stickKey_ = wanted;
    stickHeldFor_ = 0;
    nextRepeat_ = kRepeatDelay;
    if (wanted) input_.pressKey(*wanted);
    return;
  }
  // The stick's direction comes before the d-pad's. With several d-pad keys held, the last match
  // in the list below repeats.
  std::optional<Key> repeating = stickKey_;
  // The d-pad held in the menus repeats as the stick does.
  if (!repeating && !input_.inPlay())
    for (Key k : {Key::PadUp, Key::PadDown, Key::PadLeft, Key::PadRight})
      if (std::find(held_.begin(), held_.end(), k) != held_.end()) repeating = k;
  if (!repeating || input_.inPlay()) {
    // Reset while nothing repeats, so the next hold waits the full delay.
    stickHeldFor_ = 0;
    nextRepeat_ = kRepeatDelay;
    return;
  }
  stickHeldFor_ += seconds;
  if (stickHeldFor_ < nextRepeat_) return;
  // Added to the due time instead of counted from now, so a late frame does not push later steps
  // back. Repeats fall due at 0.4, 0.55 and 0.7 s, with at most one sent per frame.
  nextRepeat_ += kRepeatPeriod;
  // The key is already down, so it is released first to make the next press a new one.
  input_.releaseKey(*repeating);
  input_.pressKey(*repeating);
}

void SdlGamepadFeed::frame(float seconds) {
  // Runs before the early return, so a menu direction is let go even on the frame that enters
  // play.
  menuStep(seconds);
  if (!input_.inPlay() || seconds <= 0) return;
  const PlayerSettings& s = settings();
  const Vec2 aim = s.stickResponse(right_, 2);
  if (aim == Vec2{}) return;
  // Speed times frame length keeps the turn independent of the frame rate: at 180 degrees a
  // second, a full push over 0.02 s asks for 3.6 degrees. The settings turn that into look axis
  // units.
  const Vec2 units = s.lookUnits(aim * (s.padDegreesPerSecond() * seconds));
  if (units.x != 0) input_.addAxisDelta(kAxisMouseX, units.x);
  if (units.y != 0) input_.addAxisDelta(kAxisMouseY, units.y);
}

void SdlGamepadFeed::letGo() {
  // Loops over a copy, because setKey() erases from held_ as it goes.
  for (Key key : std::vector<Key>(held_)) setKey(key, false);
  if (stickKey_) input_.releaseKey(*stickKey_);
  stickKey_.reset();
  // Cleared along with its key, so a trigger still pulled presses again on its next movement past
  // the threshold.
  triggerHeld_[0] = triggerHeld_[1] = false;
  left_ = right_ = {};
  // The axes are zeroed only if the stick was driving them, so walking by keys or touch is not cut
  // short.
  if (walking_) {
    input_.setAxis(kAxisHorizontal, 0);
    input_.setAxis(kAxisVertical, 0);
    walking_ = false;
  }
}

void SdlGamepadFeed::focusLost() {
  letGo();
}

}  // namespace outpost
