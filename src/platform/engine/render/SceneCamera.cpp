#include "platform/engine/render/SceneCamera.h"

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"

namespace outpost {

SceneCamera* SceneCamera::main(const World& world) {
  for (SceneCamera* camera : world.findAll<SceneCamera>())
    if (camera->countsAsMain()) return camera;
  return nullptr;
}

bool SceneCamera::countsAsMain() const {
  return enabled() && (isMain || object().tag() == kMainTag);
}

void SceneCamera::describe(TypeBuilder<SceneCamera>& t) {
  t.field("fieldOfView", &SceneCamera::fieldOfView)
      .limits(FieldRange::between(1, 179))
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
