// The on-screen controls for phones: a move stick, a look area and the action buttons. They
// write the same engine input as the keyboard and mouse, so the game cannot tell them apart.
// They show only while the player is in play (not on the menu, a pause or an end panel), and
// leave alone every finger that went down on the UI, which takes it first.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/WorldSystem.h"
#include "platform/engine/input/Action.h"
#include "platform/engine/input/Touch.h"
#include "platform/engine/render/SceneFrame.h"

namespace outpost {

class EngineInput;

// Where a control sits, in reference pixels of the 1280 x 720 layout measured from the screen
// edge it keeps to, so that it keeps its distance from the HUD beside it on any screen shape.
struct TouchPlace {
  float fromRight = 0, fromBottom = 0, width = 0, height = 0;
};

struct TouchButton {
  Action action;
  std::string_view label;
  TouchPlace place;  ///< Kept to the bottom-right corner, as the HUD's ammo and grenade are.
};

class TouchControls : public WorldSystem {
 public:
  static constexpr Vec2 kReference{1280, 720};
  // The stick keeps to the bottom-left corner, above the health bar.
  static constexpr Vec2 kStickFromBottomLeft{200, 250};
  static constexpr float kStickRadius = 110;
  // Fingers landing left of this (reference pixels from the left edge) steer the stick, right
  // of it (off the buttons) look around.
  static constexpr float kStickZoneRight = 560;
  // Look-axis units per reference pixel dragged.
  float lookSensitivity = 0.25f;
  bool visible = true;  ///< Off: never shown, even in play.

  static const std::array<TouchButton, 6>& buttons();

  // Touches come in window pixels; the controls are scaled to the screen as UI canvases are.
  void setScreenSize(int windowWidth, int windowHeight);
  // Where the controls are on the current screen, in window pixels (origin top left, y down).
  PixelRect screenRect(const TouchButton& button) const;
  Vec2 stickCentre() const;
  float stickRadius() const { return kStickRadius * scale(); }

  // Reads this frame's touches and writes the input that the next frame shows. Out of play
  // the controls hide and let go of everything they held.
  void update(EngineInput& input);
  bool shown() const { return shown_; }
  // After the late frames: the controls show or hide in the frame play stops or resumes.
  void afterLateFrame(World& world) override;
  // Adds the controls' canvas to the frame, while shown.
  void draw(SceneFrame& frame) const;

  Vec2 stick() const { return stick_; }  ///< -1..1, y up.
  bool held(Action action) const;

 private:
  enum class Role { Stick, Look, Button };
  struct Finger {
    std::int64_t id;
    Role role;
    std::size_t button;  // into buttons(), for Role::Button
    Vec2 last;           // window pixels
  };
  float scale() const;
  void begin(const Touch& touch);
  void setHeld(EngineInput& input, std::size_t button, bool on);
  void letGo(EngineInput& input);

  Vec2 window_{1280, 720};
  std::vector<Finger> fingers_;
  std::array<bool, 6> held_{};
  Vec2 stick_;
  bool stickActive_ = false;
  bool shown_ = false;
};

}  // namespace outpost
