#include "frontend/LoadingProgress.h"

#include <algorithm>

#include "frontend/MainMenuManager.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/RectLayout.h"

namespace outpost {

void LoadingProgress::onEnabled() {
  failuresBefore_ = world().sceneLoadFailures();
  shown_ = 0;
  show(0);
}

void LoadingProgress::onFrame() {
  World& w = world();
  if (w.sceneLoadFailures() != failuresBefore_) {
    // The log has said which file and why; the player hears that the level would not load.
    failuresBefore_ = w.sceneLoadFailures();
    object().setActive(false);
    if (MainMenuManager* menu = MainMenuManager::instance.get()) menu->BackBtnFun();
    if (SceneObject* panel = failedPanel.get()) panel->setActive(true);
    return;
  }
  // Never backwards: a new load starting from nothing does not pull the bar back.
  show(std::max(shown_, w.sceneLoadProgress()));
}

void LoadingProgress::show(float progress) {
  shown_ = std::clamp(progress, 0.0f, 1.0f);
  if (RectLayout* bar = fill.get()) bar->anchorMax.x = shown_;
}

void LoadingProgress::describe(TypeBuilder<LoadingProgress>& t) {
  t.field("fill", &LoadingProgress::fill)
      .field("failedPanel", &LoadingProgress::failedPanel)
      .property<float>("shown", [](LoadingProgress& p) { return p.shown(); });
}

OUTPOST_COMPONENT(LoadingProgress);

}  // namespace outpost
