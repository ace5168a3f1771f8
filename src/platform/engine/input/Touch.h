// One finger on the screen, as the current frame sees it.
#pragma once

#include <cstdint>

#include "platform/engine/core/Math.h"

namespace outpost {

// Every touch is Began in exactly one frame and Ended or Canceled in exactly one later frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  std::int64_t id = 0;  ///< The source's finger id; unique among the fingers down at once.
  Vec2 position;        ///< Window pixels, origin top left, y down.
  Vec2 delta;           ///< Pixels moved since the previous frame.
  TouchPhase phase = TouchPhase::Began;
  bool takenByUi = false;  ///< It went down on the UI: it presses buttons, not the game's controls.
};

}  // namespace outpost
