// How a surface looks: its colours, laid out by a procedural pattern or an image, and whether
// light affects it.
#pragma once

#include "platform/engine/core/Math.h"
#include "platform/engine/render/TexturePattern.h"

namespace outpost {

class Texture;

struct Material {
  // The first colour; multiplies an image. Alpha below 1 draws the surface blended, after the
  // opaque world.
  Color colour{1, 1, 1, 1};
  // Not owned; must stay alive until endFrame(). Null means plain colour or a pattern.
  const Texture* texture = nullptr;
  Vec2 uvScale{1, 1};  ///< The image repeats across the surface (tiled ground).
  bool unlit = false;  ///< Full colour regardless of the sun: lamps, screens, markers.
  // Our look is faceted low-poly: each triangle lit flat. Smooth uses the mesh's normals, for
  // the odd round thing that should look round.
  bool smoothShading = false;

  // A procedural pattern lays the three colours out over the surface (an image, if there is
  // one, takes its place). It is projected along the surface's main axis, so boxes need no
  // texture coordinates: in the object's own space, scaled with it, so it moves with the
  // object; or in world space, so that neighbouring pieces of ground or wall join up.
  TexturePattern pattern = TexturePattern::None;
  Color secondColour{0.5f, 0.5f, 0.5f};
  Color thirdColour{0.25f, 0.25f, 0.25f};
  float patternScale = 2;  ///< Metres one repeat of the pattern covers. [Limit: > 0]
  bool worldMapped = false;
};

}  // namespace outpost
