/*
 * Picks the camera the world is seen through and works out the angle it sees with. The search asks
 * each camera in the world's order whether it counts as main and stops at the first that does, so
 * with two candidates the earlier one wins.
 */
#include "platform/engine/render/SceneCamera.h"

#include <algorithm>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"

namespace outpost {

SceneCamera* SceneCamera::main(const World& world) {
  for (SceneCamera* camera : world.findAll<SceneCamera>())
    if (camera->countsAsMain()) return camera;
  return nullptr;
}

float SceneCamera::viewFieldOfView() const {
  // The zoom is clamped first, then the product, so the angle stays within 1 to 179 degrees: 60 at
  // zoom 0.5 gives 30, while 10 at zoom 0.05 gives 0.5, raised to 1.
  return std::clamp(fieldOfView * std::clamp(zoomScale, 0.05f, 1.0f), 1.0f, 179.0f);
}

bool SceneCamera::countsAsMain() const {
  return enabled() && (isMain || object().tag() == kMainTag);
}

void SceneCamera::describe(TypeBuilder<SceneCamera>& t) {
  t.field("fieldOfView", &SceneCamera::fieldOfView)
      .limits(FieldRange::between(1, 179))
      .field("zoomScale", &SceneCamera::zoomScale)
      .limits(FieldRange::between(0.01, 1))
      .property<float>("viewFieldOfView", [](SceneCamera& c) { return c.viewFieldOfView(); })
      .field("nearClip", &SceneCamera::nearClip)
      .limits(FieldRange::above(0))
      .field("farClip", &SceneCamera::farClip)
      .limits(FieldRange::above(0))
      .field("skyGradient", &SceneCamera::skyGradient)
      .field("skyTopColour", &SceneCamera::skyTopColour)
      .field("skyBottomColour", &SceneCamera::skyBottomColour)
      .field("clearColour", &SceneCamera::clearColour)
      .field("viewModelFieldOfView", &SceneCamera::viewModelFieldOfView)
      .limits(FieldRange::between(1, 179))
      .field("isMain", &SceneCamera::isMain);
}

OUTPOST_COMPONENT(SceneCamera);

}  // namespace outpost
