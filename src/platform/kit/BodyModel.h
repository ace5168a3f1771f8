// The player's visible body, seen in third person: registers itself with the camera, follows
// the player, and shows its model only in third person (not while the camera passes through
// the head right after a switch).
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class SceneObject;

class BodyModel : public Component {
 public:
  Ref<SceneObject> modelObj;     ///< The visible model; shown and hidden here.
  float hideAfterSwitch = 0.2f;  ///< Seconds the model stays hidden after a mode switch.
  double switchTime = -10;       ///< Game time of the camera's last mode switch (camera writes).

  void onStart() override;
  void onLateFrame() override;
  static void describe(TypeBuilder<BodyModel>& t);
};

}  // namespace outpost
