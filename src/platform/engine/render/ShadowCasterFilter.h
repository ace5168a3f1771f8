// Picks which of the things within the sun's shadow map are worth drawing into it: not those
// lying flat on the lowest ground, with nothing beneath them to shade; not those whose shadow
// falls only where shadows have faded out; nor specks smaller than a texel.
#pragma once

#include <vector>

#include "platform/engine/core/Math.h"

namespace outpost {

class ShadowCasterFilter {
 public:
  // A caster's box in the world, and the radius of its culling sphere.
  struct Caster {
    Vec3 low, high;
    float radius;
  };
  // What the frame's shadows are seen from and fall onto.
  struct Scene {
    Vec3 camera;
    Vec3 sunDirection;  ///< The way the light travels.
    float reach;        ///< Metres from the camera beyond which no shadow shows.
    float level;        ///< Lowest top of anything the shadows could fall onto.
    float texelMetres;  ///< Of the shadow map.
  };
  // Metres a top may stand above the level and still lie flat on it.
  static constexpr float kLevelTolerance = 0.05f;
  // A flat thing is at least this many times wider, both ways, than it is thick; it cannot
  // shade itself as a soldier or a sandbag wall can.
  static constexpr float kFlatness = 8;
  // Culling spheres smaller than this many texels of the map cast no shadow worth its cost.
  static constexpr float kSmallestTexels = 1;
  // Metres a shadow is followed from its caster; the sun is never so low that it reaches further.
  static constexpr float kLongestShadow = 150;

  // The box of a mesh whose own box is `low`..`high`, once `model` places it.
  static Caster place(const Mat4& model, Vec3 low, Vec3 high, float radius);

  // keep[i] says whether casters[i] is drawn into the map.
  static void choose(const std::vector<Caster>& casters, const Scene& scene,
                     std::vector<bool>& keep);
};

}  // namespace outpost
