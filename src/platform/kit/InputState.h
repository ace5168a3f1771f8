// The player's controls for this frame, read from the engine's input through its rebindable
// bindings: moving, looking, firing, aiming, stances, leaning, weapons, use, camera, pause.
// Every kit part reads the same values in a frame, whichever runs first.
#pragma once

#include <cstdint>

#include "platform/engine/core/Component.h"

namespace outpost {

class InputState : public Component {
 public:
  float lookSensitivity = 1.0f;  ///< Multiplies the look axes. [> 0]

  // --- This frame (written by poll) ---
  float moveX = 0, moveY = 0;  ///< Strafe right +, forward +. [-1..1]
  float lookX = 0, lookY = 0;  ///< Look motion this frame, times the sensitivity.
  bool fireHold = false, firePress = false, fireRelease = false;
  bool zoomHold = false;  ///< Aim.
  bool jumpPress = false, crouchPress = false, pronePress = false, sprintHold = false;
  bool leanLeftHold = false, leanRightHold = false;
  bool reloadPress = false, grenadeHold = false, grenadePress = false, meleePress = false;
  bool usePress = false;
  bool toggleCameraDown = false, toggleCameraHold = false;
  bool pausePress = false;
  int selectWeapon = -1;  ///< 0..4 when a weapon key went down this frame, else -1.
  bool nextWeapon = false, previousWeapon = false;

  // Reads the engine's input once per frame; later calls in the same frame change nothing.
  // With no input service, or while this component is disabled, the values stay as they are
  // (so a bot or a test may write them).
  void poll();

  void onFrame() override { poll(); }
  // At the end of each frame it tells the engine's input whether the player is in play: time
  // runs and no panel wants the pointer. Then the window captures the mouse and the touch
  // controls show. At the end, so that a pause clicked in this frame counts at once.
  void onLateFrame() override;
  void onDisabled() override;
  static void describe(TypeBuilder<InputState>& t);

 private:
  std::uint64_t polledFrame_ = 0;
};

}  // namespace outpost
