// The view through a scope: while the aim zoom looks through one, the scope's dark surround and
// reticle are shown and the plain crosshair is hidden. Lives on a HUD object.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class SceneObject;

class ScopeOverlay : public Component {
 public:
  Ref<SceneObject> scope;      ///< Surround and reticle.
  Ref<SceneObject> crosshair;  ///< The plain crosshair.

  bool shown() const { return shown_; }

  void onLateFrame() override;
  static void describe(TypeBuilder<ScopeOverlay>& t);

 private:
  bool shown_ = false;
};

}  // namespace outpost
