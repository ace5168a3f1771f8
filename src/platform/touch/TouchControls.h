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
#include "platform/touch/TouchLayout.h"

namespace outpost {

class EngineInput;
class PlayerSettings;

struct TouchButton {
  Action action;
  std::string_view label;
  TouchPlace place;  ///< The shipped place, kept to the bottom-right corner as the HUD's ammo
                     ///< and grenade are; the player's layout may move it.
};

class TouchControls : public WorldSystem {
 public:
  static constexpr Vec2 kReference{1280, 720};
  // Fingers landing left of this (reference pixels from the left edge) steer the stick, right
  // of it (off the buttons) look around; a stick moved to the right half mirrors it.
  static constexpr float kStickZoneRight = 560;
  bool visible = true;  ///< Off: never shown, even in play.

  static const std::array<TouchButton, TouchLayout::kButtons>& buttons();

  // Touches come in window pixels; the controls are scaled to the screen as UI canvases are.
  void setScreenSize(int windowWidth, int windowHeight);
  // Where the controls are laid out: the world's layout once the controls have run a frame in
  // a world; the shipped layout until then, or when set to null.
  void setLayout(const TouchLayout* layout) { layout_ = layout; }
  const TouchLayout& layout() const;
  // Where the controls are on the current screen, in window pixels (origin top left, y down).
  PixelRect screenRect(const TouchButton& button) const;
  PixelRect screenRect(std::size_t button) const;
  Vec2 stickCentre() const;
  float stickRadius() const { return layout().stickRadius * scale(); }
  // Window pixels per reference pixel.
  float scale() const;

  // Reads this frame's touches and writes the input that the next frame shows, turning the
  // view at the player's look settings (the defaults when null). Out of play the controls hide
  // and let go of everything they held.
  void update(EngineInput& input, const PlayerSettings* settings = nullptr);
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
  void begin(const Touch& touch);
  void setHeld(EngineInput& input, std::size_t button, bool on);
  void letGo(EngineInput& input);

  Vec2 window_{1280, 720};
  std::vector<Finger> fingers_;
  std::array<bool, TouchLayout::kButtons> held_{};
  const TouchLayout* layout_ = nullptr;
  float opacity_ = 0.6f;
  Vec2 stick_;
  bool stickActive_ = false;
  bool shown_ = false;
};

}  // namespace outpost
