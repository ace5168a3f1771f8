// The scene's navmesh bake settings, for the soldier the scene is made for. A scene without one
// bakes with NavBakeSettings' defaults.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/navigation/NavBakeSettings.h"

namespace outpost {

class NavMeshSettings : public Component {
 public:
  float agentRadius = 0.4f;  ///< Metres kept clear of walls. [>= 0]
  float agentHeight = 1.8f;  ///< Metres of headroom needed to stand. [>= 0.3]
  float maxClimb = 0.4f;     ///< Metres of ledge stepped up without a ramp. [>= 0]
  float maxSlope = 45.0f;    ///< Degrees of incline still walkable. [0, 90)

  NavBakeSettings bakeSettings() const;
  static void describe(TypeBuilder<NavMeshSettings>& t);
};

}  // namespace outpost
