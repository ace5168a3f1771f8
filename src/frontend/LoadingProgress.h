// The menu's loading screen while a play scene loads behind it: its bar shows how far the load
// has really got, and a load that fails takes the player back to the main menu with a short
// panel saying so, instead of leaving "Loading..." up for ever. Lives on the loading screen.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class RectLayout;
class SceneObject;

class LoadingProgress : public Component {
 public:
  Ref<RectLayout> fill;          ///< The bar's fill, stretched from its left edge.
  Ref<SceneObject> failedPanel;  ///< "This level could not be loaded", with a button to close.

  float shown() const { return shown_; }  ///< The share of the bar filled, 0..1.

  void onEnabled() override;
  void onFrame() override;
  static void describe(TypeBuilder<LoadingProgress>& t);

 private:
  void show(float progress);

  int failuresBefore_ = 0;
  float shown_ = 0;
};

}  // namespace outpost
