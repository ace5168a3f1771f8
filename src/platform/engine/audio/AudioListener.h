// Marks the object whose node is the ears of the game, when they are not the main camera's.
#pragma once

#include "platform/engine/core/Component.h"

namespace outpost {

// The first active listener wins over the main camera. Also carries the master volume for the
// console and scene files, as "masterVolume" (0..1; 0 when no AudioWorld is installed).
class AudioListener : public Component {
 public:
  void onEnabled() override;
  void onDisabled() override;

  static void describe(TypeBuilder<AudioListener>& t);
};

}  // namespace outpost
