/*
 * Copies the scene's agent limits into bake settings and registers them as named component fields.
 */
#include "platform/engine/navigation/NavMeshSettings.h"

namespace outpost {

NavBakeSettings NavMeshSettings::bakeSettings() const {
  // Values not copied below, such as cellSize and tileSize, keep the defaults of NavBakeSettings.
  NavBakeSettings s;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.maxClimb = maxClimb;
  s.maxSlope = maxSlope;
  return s;
}

void NavMeshSettings::describe(TypeBuilder<NavMeshSettings>& t) {
  t.field("agentRadius", &NavMeshSettings::agentRadius)
      .field("agentHeight", &NavMeshSettings::agentHeight)
      .field("maxClimb", &NavMeshSettings::maxClimb)
      .field("maxSlope", &NavMeshSettings::maxSlope);
}

OUTPOST_COMPONENT(NavMeshSettings);

}  // namespace outpost
