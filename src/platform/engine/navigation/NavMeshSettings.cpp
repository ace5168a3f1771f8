/*
 * Copies the scene's agent limits into the settings a bake takes, and describes those same four
 * fields by name for the component system.
 */
#include "platform/engine/navigation/NavMeshSettings.h"

namespace outpost {

NavBakeSettings NavMeshSettings::bakeSettings() const {
  // Cell size, tile size and the other values not set below keep NavBakeSettings' defaults.
  NavBakeSettings s;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.maxClimb = maxClimb;
  s.maxSlope = maxSlope;
  return s;
}

void NavMeshSettings::describe(TypeBuilder<NavMeshSettings>& t) {
  t.field("agentRadius", &NavMeshSettings::agentRadius)
      .limits(FieldRange::atLeast(0))
      .field("agentHeight", &NavMeshSettings::agentHeight)
      .limits(FieldRange::atLeast(0.3))
      .field("maxClimb", &NavMeshSettings::maxClimb)
      .limits(FieldRange::atLeast(0))
      .field("maxSlope", &NavMeshSettings::maxSlope);
}

OUTPOST_COMPONENT(NavMeshSettings);

}  // namespace outpost
