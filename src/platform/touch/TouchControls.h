// The on-screen controls for phones: a move stick, a look area and the action buttons. They
// write the same engine input as the keyboard and mouse, so the game cannot tell them apart.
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

struct TouchButton {
  Action action;
  std::string_view label;
  PixelRect rect;  ///< Reference pixels of the 1280x720 layout.
};

class TouchControls : public WorldSystem {
 public:
  static constexpr Vec2 kReference{1280, 720};
  static constexpr Vec2 kStickCentre{200, 520};
  static constexpr float kStickRadius = 110;
  // Fingers landing left of this steer the stick, right of it (off the buttons) look around.
  static constexpr float kStickZoneRight = 560;
  // Look-axis units per reference pixel dragged.
  float lookSensitivity = 0.25f;
  bool visible = true;

  static const std::array<TouchButton, 7>& buttons();

  // Touches come in window pixels, fitted to the reference layout the way UI canvases are.
  void setScreenSize(int windowWidth, int windowHeight);

  // Reads this frame's touches and writes the input that the next frame shows.
  void update(EngineInput& input);
  void afterFrame(World& world) override;
  // Adds the controls' canvas to the frame, when visible.
  void draw(SceneFrame& frame) const;

  Vec2 stick() const { return stick_; }  ///< -1..1, y up.
  bool held(Action action) const;

 private:
  enum class Role { Stick, Look, Button };
  struct Finger {
    std::int64_t id;
    Role role;
    std::size_t button;  // into buttons(), for Role::Button
    Vec2 last;           // reference pixels
  };
  Vec2 toReference(Vec2 windowPixels) const;
  void begin(const Touch& touch, Vec2 at);
  void setHeld(EngineInput& input, std::size_t button, bool on);

  Vec2 window_{1280, 720};
  std::vector<Finger> fingers_;
  std::array<bool, 7> held_{};
  Vec2 stick_;
  bool stickActive_ = false;
};

}  // namespace outpost
