// The player's settings: look sensitivity and invert, field of view, display, pausing in the
// background, the touch controls' opacity and the pad's dead zone. Each is kept under its own
// key in the preference store; this table is the one place that names them, with their
// defaults, ranges and meaning. A key that was never written (or holds 0) means the default, so
// every key is chosen so that its zero is the default.
//
// One copy per world, as a world service (PlayerSettings::of), read from the store on first use
// and changed by the settings screens, which also write the key, so a change takes effect at
// once wherever it is read: the window's mouse, the touch controls, the pad, the camera.
#pragma once

#include <span>
#include <string_view>

#include "platform/engine/core/Math.h"

namespace outpost {

class PreferenceStore;
class World;

class PlayerSettings {
 public:
  // --- The settings, with their defaults
  float sensitivity = 5;        ///< The menu's sensitivity slider. [1..10]
  float verticalScale = 1;      ///< Vertical look speed as a share of horizontal. [0.5..2]
  bool invertVertical = false;  ///< Moving the mouse or stick up looks down.
  float fieldOfView = 65;       ///< First-person camera's vertical field of view, degrees. [55..90]
  bool fullscreen = false;      ///< Borderless full screen at the desktop's resolution.
  bool vsync = true;            ///< Frames wait for the display.
  // Frames per second at most: 30, 40 or 60; kAutoFrameRate: the game's own target (40 in
  // play, none on the menu); kNoFrameRateCap: as fast as the display and vsync allow.
  int frameRateCap = kAutoFrameRate;
  bool showFrameRate = false;    ///< A frames-per-second counter in the top-left corner.
  bool pauseOnFocusLoss = true;  ///< Play pauses when the window goes to the background.
  float touchOpacity = 0.6f;     ///< Opacity of the on-screen controls. [0.2..1]
  float padDeadZone = 0.15f;     ///< Share of a stick's travel that counts as centred. [0.05..0.5]

  // --- Their keys in the preference store
  static constexpr std::string_view kSensitivity = "Senstivity";  // the slider's own key
  static constexpr std::string_view kVerticalScale = "LookVerticalScale";
  static constexpr std::string_view kInvertVertical = "LookInvertVertical";
  static constexpr std::string_view kFieldOfView = "FieldOfView";
  static constexpr std::string_view kFullscreen = "Fullscreen";
  static constexpr std::string_view kVsyncOff = "VsyncOff";
  static constexpr std::string_view kFrameRateCap = "FrameRateCap";
  static constexpr std::string_view kShowFrameRate = "ShowFrameRate";
  static constexpr std::string_view kKeepPlayingInBackground = "KeepPlayingInBackground";
  static constexpr std::string_view kTouchOpacity = "TouchOpacity";
  static constexpr std::string_view kPadDeadZone = "GamepadDeadZone";

  static constexpr int kAutoFrameRate = 0, kNoFrameRateCap = -1;
  // The frame-rate caps the settings offer, in the order the choice steps through them.
  static constexpr int kFrameRateCaps[] = {kAutoFrameRate, 30, 40, 60, kNoFrameRateCap};
  // The cap a window keeps given the game's own target (<= 0: none); 0: no cap.
  int frameRateFor(int gameTarget) const;

  enum class Kind { Float, Int, Flag };
  struct Entry {
    std::string_view key;
    Kind kind;
    std::string_view meaning;  ///< What the stored value says, as the README lists it.
  };
  static std::span<const Entry> table();

  // The store's values over the defaults; a value out of range is brought into it.
  static PlayerSettings load(const PreferenceStore& store);
  // Writes the key of one setting (one of the k... names) from this copy.
  void save(PreferenceStore& store, std::string_view key) const;
  // The world's copy, read from its store on first use (defaults when it has none).
  static PlayerSettings& of(World& world);
  // Writes one setting's key to the world's store, if it has one.
  static void saved(World& world, std::string_view key);

  // --- Look: the one place where the settings turn a hand's motion into turning. The look
  // axes ("Mouse X", "Mouse Y") are in look units, which the first-person kit's look controller
  // turns by kDegreesPerLookUnit each; x right, y up.
  static constexpr float kDegreesPerLookUnit = 2.0f;
  static constexpr float kDefaultSensitivity = 5.0f;
  // Degrees of turn per pixel of mouse motion: 0.2° at the default sensitivity.
  float mouseDegreesPerPixel() const { return 0.04f * sensitivity; }
  // Degrees per reference pixel (of the 1280 x 720 layout) a finger drags: 0.5° by default.
  float touchDegreesPerPixel() const { return 0.1f * sensitivity; }
  // Degrees per second with a stick pushed all the way: 150°/s by default.
  float padDegreesPerSecond() const { return 30.0f * sensitivity; }
  // Look units for a turn of `degrees` (x right, y up), with the vertical share and the invert.
  Vec2 lookUnits(Vec2 degrees) const;
  // A stick's raw position (-1..1 each way, y up) with its dead zone taken out: 0 inside the
  // zone, then rising to 1 at the edge, as the share past the zone to the power `curve` (2 for
  // looking, so small pushes aim finely; 1 for walking).
  Vec2 stickResponse(Vec2 stick, float curve = 1) const;
};

}  // namespace outpost
