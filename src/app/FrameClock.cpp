/*
 * Turns a frame-rate cap into a wait, and a measured frame time into a bounded step.
 */
#include "app/FrameClock.h"

#include <algorithm>

namespace outpost {

double FrameClock::waitFor(int targetFrameRate, double frameSoFar) {
  if (targetFrameRate <= 0) return 0;
  // At a cap of 50 with 0.005 s spent, 0.02 - 0.005 leaves 0.015 s.
  return std::max(0.0, 1.0 / double(targetFrameRate) - frameSoFar);
}

float FrameClock::delta(double seconds) {
  return float(std::clamp(seconds, 0.0, double(kLongestFrame)));
}

}  // namespace outpost
