// The light of a scene: one sun, an ambient term and distance fog.
#pragma once

#include "platform/engine/core/Math.h"

namespace outpost {

struct Lighting {
  // The way sunlight travels, from the sun towards the ground; need not be unit length.
  Vec3 sunDirection{-0.35f, -0.85f, 0.4f};
  Color sunColour{1.0f, 0.96f, 0.88f};
  float sunIntensity = 0.8f;  ///< [Limit: >= 0]
  // Light reaching faces the sun does not; faces pointing down get a little less of it.
  Color ambient{0.42f, 0.45f, 0.50f};
  bool fog = true;
  // Should match the sky's bottom colour so distant things melt into the horizon.
  Color fogColour{0.80f, 0.88f, 0.95f};
  float fogStart = 60;  ///< Metres from the camera where fog begins. [Limit: >= 0]
  float fogEnd = 250;   ///< Metres where it hides everything. [Limit: > fogStart]
};

}  // namespace outpost
