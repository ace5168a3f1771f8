/*
 * Keeps the settings controls and the world's PlayerSettings in step. A handler writes the new
 * value into the shared settings, passes its key to PlayerSettings::saved and calls Refresh, which
 * redraws the controls from the settings and not from the input. The sensitivity handler is the
 * exception: it only copies its slider's value. Labels and sliders are tested before use, so a
 * scene may leave them out.
 */
#include "frontend/SettingsPanel.h"

#include <fmt/format.h>
#include <cmath>

#include "localization/Localization.h"
#include "platform/engine/core/PlayerSettings.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

namespace outpost {

OUTPOST_COMPONENT(SettingsPanel);

void SettingsPanel::describe(TypeBuilder<SettingsPanel>& t) {
  t.field("SensSlider", &SettingsPanel::SensSlider)
      .field("VerticalSlider", &SettingsPanel::VerticalSlider)
      .field("VerticalText", &SettingsPanel::VerticalText)
      .field("FovSlider", &SettingsPanel::FovSlider)
      .field("FovText", &SettingsPanel::FovText)
      .field("InvertText", &SettingsPanel::InvertText)
      .field("FullscreenText", &SettingsPanel::FullscreenText)
      .field("VsyncText", &SettingsPanel::VsyncText)
      .field("FrameCapText", &SettingsPanel::FrameCapText)
      .field("FrameCounterText", &SettingsPanel::FrameCounterText)
      .field("FocusPauseText", &SettingsPanel::FocusPauseText)
      .method("SensitivityListenerValue", &SettingsPanel::SensitivityListenerValue)
      .method("VerticalListenerValue", &SettingsPanel::VerticalListenerValue)
      .method("FovListenerValue", &SettingsPanel::FovListenerValue)
      .method("InvertBtnFun", &SettingsPanel::InvertBtnFun)
      .method("FullscreenBtnFun", &SettingsPanel::FullscreenBtnFun)
      .method("VsyncBtnFun", &SettingsPanel::VsyncBtnFun)
      .method("FrameCapBtnFun", &SettingsPanel::FrameCapBtnFun)
      .method("FrameCounterBtnFun", &SettingsPanel::FrameCounterBtnFun)
      .method("FocusPauseBtnFun", &SettingsPanel::FocusPauseBtnFun)
      .method("Refresh", &SettingsPanel::Refresh);
}

// Settings can change while the panel is off, so each enabling starts from the current values.
void SettingsPanel::onEnabled() {
  Refresh();
}

void SettingsPanel::onOff(const Ref<Text>& label, bool on) {
  if (Text* text = label.get()) text->text = Localization::Get(&object(), on ? "开" : "关");
}

void SettingsPanel::Refresh() {
  const PlayerSettings& s = PlayerSettings::of(world());
  // Set quietly, so that showing a value is not taken for a change by the player, whose handler
  // would save and call Refresh again.
  if (Slider* slider = VerticalSlider.get()) slider->setValueQuietly(s.verticalScale);
  if (Text* text = VerticalText.get()) text->text = fmt::format("{:.2f}x", s.verticalScale);
  if (Slider* slider = FovSlider.get()) slider->setValueQuietly(s.fieldOfView);
  if (Text* text = FovText.get()) text->text = fmt::format("{}°", int(std::lround(s.fieldOfView)));
  onOff(InvertText, s.invertVertical);
  onOff(FullscreenText, s.fullscreen);
  onOff(VsyncText, s.vsync);
  // Two of the cap values are markers and not rates, so they are shown as words; other values
  // appear as the number itself.
  if (Text* text = FrameCapText.get()) {
    if (s.frameRateCap == PlayerSettings::kAutoFrameRate)
      text->text = Localization::Get(&object(), "自动");
    else if (s.frameRateCap == PlayerSettings::kNoFrameRateCap)
      text->text = Localization::Get(&object(), "不限");
    else
      text->text = std::to_string(s.frameRateCap);
  }
  onOff(FrameCounterText, s.showFrameRate);
  onOff(FocusPauseText, s.pauseOnFocusLoss);
}

void SettingsPanel::SensitivityListenerValue() {
  if (!SensSlider) return;
  PlayerSettings::of(world()).sensitivity = SensSlider->value();
  // The menu's own handler writes the slider's key; the world's copy is what the mouse reads.
}

// A slider at 0.73 gives 14.6, which rounds to 15 and is stored as 0.75. Refresh then moves the
// handle onto that step and the label says 0.75x.
void SettingsPanel::VerticalListenerValue() {
  if (!VerticalSlider) return;
  // Steps of 0.05, so the label reads back what the store keeps.
  PlayerSettings::of(world()).verticalScale = std::round(VerticalSlider->value() * 20) / 20;
  PlayerSettings::saved(world(), PlayerSettings::kVerticalScale);
  Refresh();
}

// Keeps whole degrees only: 74.6 is stored as 75, and Refresh puts the handle there.
void SettingsPanel::FovListenerValue() {
  if (!FovSlider) return;
  PlayerSettings::of(world()).fieldOfView = std::round(FovSlider->value());
  PlayerSettings::saved(world(), PlayerSettings::kFieldOfView);
  Refresh();
}

// The pointer to member lets one function serve all the on/off settings. The caller must pair the
// setting with its own key. saved receives only the key, so the new value has to be in the
// settings before that call.
void SettingsPanel::flip(bool PlayerSettings::*setting, std::string_view key) {
  PlayerSettings& s = PlayerSettings::of(world());
  s.*setting = !(s.*setting);
  PlayerSettings::saved(world(), key);
  Refresh();
}

void SettingsPanel::InvertBtnFun() {
  flip(&PlayerSettings::invertVertical, PlayerSettings::kInvertVertical);
}

void SettingsPanel::FullscreenBtnFun() {
  flip(&PlayerSettings::fullscreen, PlayerSettings::kFullscreen);
}

// The key is named for the opposite sense of the field; flip toggles only the field and passes the
// key on.
void SettingsPanel::VsyncBtnFun() {
  flip(&PlayerSettings::vsync, PlayerSettings::kVsyncOff);
}

void SettingsPanel::FrameCapBtnFun() {
  PlayerSettings& s = PlayerSettings::of(world());
  const auto& caps = PlayerSettings::kFrameRateCaps;
  const std::size_t count = std::size(caps);
  // Stays 0 if the current cap is not in the list, so an unlisted value moves on to the first
  // entry. The remainder wraps the last entry round: with five caps, index 4 gives 5 % 5 = 0.
  std::size_t next = 0;
  for (std::size_t i = 0; i < count; ++i)
    if (caps[i] == s.frameRateCap) next = (i + 1) % count;
  s.frameRateCap = caps[next];
  PlayerSettings::saved(world(), PlayerSettings::kFrameRateCap);
  Refresh();
}

void SettingsPanel::FrameCounterBtnFun() {
  flip(&PlayerSettings::showFrameRate, PlayerSettings::kShowFrameRate);
}

void SettingsPanel::FocusPauseBtnFun() {
  flip(&PlayerSettings::pauseOnFocusLoss, PlayerSettings::kKeepPlayingInBackground);
}

}  // namespace outpost
