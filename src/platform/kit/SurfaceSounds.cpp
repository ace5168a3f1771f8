/*
 * Builds the names of strike and footstep sounds; it plays nothing itself.
 */
#include "platform/kit/SurfaceSounds.h"

#include <fmt/format.h>

#include <cmath>

namespace outpost {

namespace {

// Brings any take into 1..kTakes. A remainder keeps the sign of a negative number in C++, hence
// the second one: -1 gives -1, then 2, and returns 3, while take 3 returns 1.
int wrapped(int take) {
  return ((take % SurfaceSounds::kTakes) + SurfaceSounds::kTakes) % SurfaceSounds::kTakes + 1;
}

const char* struckName(SurfaceKind surface) {
  switch (surface) {
    case SurfaceKind::Metal:
      return "metal";
    case SurfaceKind::Flesh:
      return "flesh";
    case SurfaceKind::Dust:
      break;
  }
  return "dust";
}

}  // namespace

std::string SurfaceSounds::impact(SurfaceKind surface, Vec3 point) {
  // For example, the point (1, 0, 2) gives 18.7, floored to 18, which becomes take 1.
  const int take = int(std::floor(point.x * 7.3f + point.y * 3.1f + point.z * 5.7f));
  return fmt::format("synth:impact:{}:{}", struckName(surface), wrapped(take));
}

std::string SurfaceSounds::step(SurfaceKind ground, int take) {
  return fmt::format("synth:step:{}:{}", ground == SurfaceKind::Metal ? "metal" : "sand",
                     wrapped(take));
}

}  // namespace outpost
