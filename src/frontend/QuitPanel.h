// The buttons of the quit-confirmation panel: leave the game, or close the panel.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class SceneObject;

class QuitPanel : public Component {
 public:
  Ref<SceneObject> quitPanel;  // the confirmation panel

  void QuitApp();
  void NotQuitApp();

  static void describe(TypeBuilder<QuitPanel>& t);
};

}  // namespace outpost
