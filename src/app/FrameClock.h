// Real time between windowed frames, and how long to wait so a frame-rate cap is kept.
#pragma once

namespace outpost {

class FrameClock {
 public:
  // Frames longer than this (a stall, a debugger break, a dragged window) count as this long,
  // so the game never leaps ahead in one step.
  static constexpr float kLongestFrame = 0.1f;

  // Seconds still to wait before the next frame may start, given the seconds this one has
  // taken; 0 with no cap (targetFrameRate <= 0) or when the frame already took long enough.
  static double waitFor(int targetFrameRate, double frameSoFar);
  // The delta the world should step by for a frame that really took `seconds`.
  static float delta(double seconds);
};

}  // namespace outpost
