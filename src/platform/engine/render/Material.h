// How a surface looks: a colour, an optional texture, and whether light affects it.
#pragma once

#include "platform/engine/core/Math.h"

namespace outpost {

class Texture;

struct Material {
  // Multiplies the texture. Alpha below 1 draws the surface blended, after the opaque world.
  Color colour{1, 1, 1, 1};
  // Not owned; must stay alive until endFrame(). Null means plain colour.
  const Texture* texture = nullptr;
  Vec2 uvScale{1, 1};  ///< Texture repeats across the surface (tiled ground).
  bool unlit = false;  ///< Full colour regardless of the sun: lamps, screens, markers.
  // Our look is faceted low-poly: each triangle lit flat. Smooth uses the mesh's normals, for
  // the odd round thing that should look round.
  bool smoothShading = false;
};

}  // namespace outpost
