// Lines and balls that show what the game is thinking (lines of sight, targets, reach) for one
// frame of the debug overlay. Plain data, filled headless too; it is drawn as unlit shapes.
#pragma once

#include <vector>

#include "platform/engine/core/Math.h"

namespace outpost {

struct SceneFrame;

class DebugDraw {
 public:
  struct Line {
    Vec3 from, to;  ///< Metres, world space.
    Color colour;
  };
  struct Sphere {
    Vec3 centre;   ///< Metres, world space.
    float radius;  ///< Metres.
    Color colour;
  };

  void line(Vec3 from, Vec3 to, Color colour);
  void sphere(Vec3 centre, float radius, Color colour);
  void clear();
  bool empty() const { return lines_.empty() && spheres_.empty(); }
  const std::vector<Line>& lines() const { return lines_; }
  const std::vector<Sphere>& spheres() const { return spheres_; }

  // Into the frame as unlit shapes that cast no shadow: a line as a bar about two pixels thick
  // at 720 lines whatever the distance to the frame's camera, a sphere as a ball.
  void addTo(SceneFrame& frame) const;

 private:
  std::vector<Line> lines_;
  std::vector<Sphere> spheres_;
};

}  // namespace outpost
