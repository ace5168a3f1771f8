/*
 * Copies the engine's axes and actions into plain fields, and tells the engine in return whether
 * the player is in play. The first caller to reach poll in a frame does the reading, and the frame
 * number it stores turns further calls into no-ops. The report back runs separately, from
 * onLateFrame and onDisabled.
 */
#include "platform/kit/InputState.h"

#include "platform/engine/core/World.h"
#include "platform/engine/input/EngineInput.h"
#include "platform/engine/ui/PointerPanel.h"

namespace outpost {

void InputState::poll() {
  World& w = world();
  if (polledFrame_ == w.time().frame || !isActiveAndEnabled()) return;
  // Stored before the service lookup, so a frame without input is not tried again either.
  polledFrame_ = w.time().frame;
  const EngineInput* in = w.service<EngineInput>();
  if (!in) return;
  moveX = in->axis(kAxisHorizontal);
  moveY = in->axis(kAxisVertical);
  // Only the look axes are scaled: a mouse axis of 2 at a sensitivity of 1.5 gives 3, while moveX
  // and moveY pass through unchanged.
  lookX = in->axis(kAxisMouseX) * lookSensitivity;
  lookY = in->axis(kAxisMouseY) * lookSensitivity;
  // The press is included so that fireHold is true whenever firePress is, even if the button no
  // longer counts as held when it is read.
  fireHold = in->actionHeld(Action::Fire) || in->actionDown(Action::Fire);
  firePress = in->actionDown(Action::Fire);
  fireRelease = in->actionUp(Action::Fire);
  zoomHold = in->actionHeld(Action::Aim);
  jumpPress = in->actionDown(Action::Jump);
  crouchPress = in->actionDown(Action::Crouch);
  pronePress = in->actionDown(Action::Prone);
  sprintHold = in->actionHeld(Action::Sprint);
  leanLeftHold = in->actionHeld(Action::LeanLeft);
  leanRightHold = in->actionHeld(Action::LeanRight);
  reloadPress = in->actionDown(Action::Reload);
  grenadeHold = in->actionHeld(Action::Grenade);
  grenadePress = in->actionDown(Action::Grenade);
  meleePress = in->actionDown(Action::Melee);
  usePress = in->actionDown(Action::Use);
  toggleCameraDown = in->actionDown(Action::CameraToggle);
  toggleCameraHold = in->actionHeld(Action::CameraToggle);
  pausePress = in->actionDown(Action::Pause);
  // Cleared on each poll, so a choice lasts one frame. If several weapon keys go down together the
  // highest wins: Weapon2 and Weapon4 give 3.
  selectWeapon = -1;
  const Action keys[] = {Action::Weapon1, Action::Weapon2, Action::Weapon3, Action::Weapon4,
                         Action::Weapon5};
  for (int i = 0; i < 5; ++i)
    if (in->actionDown(keys[i])) selectWeapon = i;
  nextWeapon = in->actionDown(Action::NextWeapon);
  previousWeapon = in->actionDown(Action::PreviousWeapon);
}

void InputState::onLateFrame() {
  World& w = world();
  // Both conditions are needed, since a panel can want the pointer while time still runs.
  if (EngineInput* in = w.service<EngineInput>())
    in->setInPlay(w.timeScale() > 0 && !PointerPanel::anyShown(w));
}

// Withdraws the last report, which could otherwise stay true and keep the mouse captured after
// this component stops updating it.
void InputState::onDisabled() {
  if (EngineInput* in = world().service<EngineInput>()) in->setInPlay(false);
}

void InputState::describe(TypeBuilder<InputState>& t) {
  t.field("lookSensitivity", &InputState::lookSensitivity)
      .limits(FieldRange::above(0))
      .readOnly("moveX", &InputState::moveX)
      .readOnly("moveY", &InputState::moveY)
      .readOnly("lookX", &InputState::lookX)
      .readOnly("lookY", &InputState::lookY)
      .readOnly("fireHold", &InputState::fireHold)
      .readOnly("firePress", &InputState::firePress)
      .readOnly("zoomHold", &InputState::zoomHold)
      .readOnly("jumpPress", &InputState::jumpPress)
      .readOnly("crouchPress", &InputState::crouchPress)
      .readOnly("pronePress", &InputState::pronePress)
      .readOnly("sprintHold", &InputState::sprintHold)
      .readOnly("leanLeftHold", &InputState::leanLeftHold)
      .readOnly("leanRightHold", &InputState::leanRightHold)
      .readOnly("reloadPress", &InputState::reloadPress)
      .readOnly("grenadeHold", &InputState::grenadeHold)
      .readOnly("meleePress", &InputState::meleePress)
      .readOnly("usePress", &InputState::usePress)
      .readOnly("toggleCameraDown", &InputState::toggleCameraDown)
      .readOnly("toggleCameraHold", &InputState::toggleCameraHold)
      .readOnly("pausePress", &InputState::pausePress)
      .readOnly("selectWeapon", &InputState::selectWeapon);
}

OUTPOST_COMPONENT(InputState);

}  // namespace outpost
