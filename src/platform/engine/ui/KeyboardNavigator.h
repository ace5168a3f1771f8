// Lets the player work the menus and panels by keyboard while not in play: Tab and Shift+Tab go
// through the controls a player can reach in reading order, the arrows to the nearest one that
// way, Enter clicks the focused button, Left and Right step a focused slider, and Escape presses
// the back button of the frontmost panel. A gamepad's d-pad, A and B do the same. The game
// never sees the keys it uses.
#pragma once

#include "platform/engine/core/WorldSystem.h"
#include "platform/engine/input/Key.h"

namespace outpost {

class EngineInput;
class Slider;

class KeyboardNavigator : public WorldSystem {
 public:
  // A step of Left or Right on a slider, as a share of its range; at least 1 on a slider of
  // whole numbers. [Limit: > 0]
  static constexpr float kSliderStep = 0.05f;

  // Runs after the input has opened the frame and before the game's components read it.
  void beginFrame(World& world) override;
  // Once the frame's game code has run: the outline goes when play resumes or when its control
  // can no longer be reached (a panel closed or covered it).
  void afterLateFrame(World& world) override;

 private:
  enum class Move { Next, Previous, Left, Right, Up, Down };

  static void steer(World& world, EngineInput& input, Move move, Key key);
  static void pressFocused(World& world, EngineInput& input, Key key);
  static void goBack(World& world, EngineInput& input, Key key);
  static void step(Slider& slider, float sign);
};

}  // namespace outpost
