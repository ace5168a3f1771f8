#include "platform/engine/render/WorldSceneSource.h"

#include "platform/engine/core/World.h"

namespace outpost {

// The camera, light, mesh and canvas components are not in the engine yet; until they are, the
// world adds nothing and only the other sources draw.
void WorldSceneSource::operator()(World&, SceneFrame&) const {}

}  // namespace outpost
