// The settings panel's controls beyond volume and sensitivity: the vertical look share, invert,
// field of view, full screen, vsync, the frame-rate cap, the frame counter and the pause in the
// background. Each change is saved at once and takes effect at once (the window, the camera and
// the touch controls read the world's settings). It also hands the sensitivity slider's value to
// the world's settings, so the mouse turns at the new speed without a restart.
#pragma once

#include <string_view>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/PlayerSettings.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class Slider;
class Text;

class SettingsPanel : public Component {
 public:
  Ref<Slider> SensSlider;  // the menu's sensitivity slider
  Ref<Slider> VerticalSlider;
  Ref<Text> VerticalText;
  Ref<Slider> FovSlider;
  Ref<Text> FovText;
  // The labels of the switches, which say the current choice.
  Ref<Text> InvertText;
  Ref<Text> FullscreenText;
  Ref<Text> VsyncText;
  Ref<Text> FrameCapText;
  Ref<Text> FrameCounterText;
  Ref<Text> FocusPauseText;

  void onEnabled() override;

  void SensitivityListenerValue();
  void VerticalListenerValue();
  void FovListenerValue();
  void InvertBtnFun();
  void FullscreenBtnFun();
  void VsyncBtnFun();
  void FrameCapBtnFun();
  void FrameCounterBtnFun();
  void FocusPauseBtnFun();

  // Shows every control as the settings are now.
  void Refresh();

  static void describe(TypeBuilder<SettingsPanel>& t);

 private:
  void onOff(const Ref<Text>& label, bool on);
  // Switches one setting, saves it under its key and shows it.
  void flip(bool PlayerSettings::*setting, std::string_view key);
};

}  // namespace outpost
