// The sun of a scene: light travelling along its object's +z, with the ambient term and fog that
// go with it.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace outpost {

// Data only. A scene has one; SceneDrawList takes the first active one.
class DirectionalLight : public Component {
 public:
  Color colour{1.0f, 0.96f, 0.88f};
  float intensity = 0.8f;  ///< [Limit: >= 0]
  // Light reaching faces the sun does not: from the sky on faces looking up, from the ground on
  // faces looking down.
  Color ambientColour{0.42f, 0.45f, 0.50f};
  Color groundAmbientColour{0.294f, 0.315f, 0.35f};
  // Things that cast a shadow darken what lies behind them from the sun out to shadowDistance;
  // with shadows off they lay a soft blob on the ground instead.
  bool shadows = true;
  float shadowDistance = 40;  ///< Metres. [Limit: 5..200]
  bool fog = true;
  // Best matched to the camera's sky bottom colour, so distant things melt into the horizon.
  Color fogColour{0.80f, 0.88f, 0.95f};
  float fogStart = 60;  ///< Metres from the camera where fog begins. [Limit: >= 0]
  float fogEnd = 250;   ///< Metres where it hides everything. [Limit: > fogStart]

  static void describe(TypeBuilder<DirectionalLight>& t);
};

}  // namespace outpost
