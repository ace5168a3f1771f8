// Marks a panel the player answers with the pointer (pause, revive, the end of a mission, a
// prompt): while one is shown the mouse is not captured for looking and the on-screen controls
// hide, so the player sees the pointer and can reach the panel's buttons.
#pragma once

#include "platform/engine/core/Component.h"

namespace outpost {

class PointerPanel : public Component {
 public:
  // Whether any panel that needs the pointer is active in the world now.
  static bool anyShown(const World& world);

  void onEnabled() override;
  void onDisabled() override;
  static void describe(TypeBuilder<PointerPanel>&) {}

 private:
  struct Shown {
    int count = 0;
  };
  static Shown& shownIn(World& world);
};

}  // namespace outpost
