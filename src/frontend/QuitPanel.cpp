/*
 * Ends the game through the platform services or hides the confirmation panel. Declining does
 * nothing if no panel is assigned.
 */
#include "frontend/QuitPanel.h"

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"

namespace outpost {

OUTPOST_COMPONENT(QuitPanel);

void QuitPanel::describe(TypeBuilder<QuitPanel>& t) {
  t.field("quitPanel", &QuitPanel::quitPanel)
      .method("QuitApp", &QuitPanel::QuitApp)
      .method("NotQuitApp", &QuitPanel::NotQuitApp);
}

void QuitPanel::QuitApp() {
  world().services().quit();
}

void QuitPanel::NotQuitApp() {
  if (quitPanel) quitPanel->setActive(false);
}

}  // namespace outpost
