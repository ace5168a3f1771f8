// The light of a scene: one sun that casts shadows, light from the sky and the ground, and
// distance fog.
#pragma once

#include "platform/engine/core/Math.h"

namespace outpost {

struct Lighting {
  // The way sunlight travels, from the sun towards the ground; need not be unit length.
  Vec3 sunDirection{-0.35f, -0.85f, 0.4f};
  Color sunColour{1.0f, 0.96f, 0.88f};
  float sunIntensity = 0.8f;  ///< [Limit: >= 0]
  // Light reaching faces the sun does not: from the sky on faces that look up, from the ground
  // on faces that look down, mixed between for the rest.
  Color ambient{0.42f, 0.45f, 0.50f};
  Color groundAmbient{0.294f, 0.315f, 0.35f};
  // The sun's shadow map covers the ground round the camera out to shadowDistance. With shadows
  // off, things that cast a shadow lay a soft blob on the ground instead.
  bool shadows = true;
  float shadowDistance = 40;  ///< Metres. [Limit: 5..200]
  bool fog = true;
  // The sky's horizon takes this colour too, so distant things melt into it.
  Color fogColour{0.80f, 0.88f, 0.95f};
  float fogStart = 60;  ///< Metres from the camera where fog begins. [Limit: >= 0]
  float fogEnd = 250;   ///< Metres where it hides everything. [Limit: > fogStart]
};

}  // namespace outpost
