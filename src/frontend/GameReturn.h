// The back-key handler of the whole process: back twice within 3 s leaves the game, the first
// press shows a toast. The first one to wake also starts the host SDK and outlives every scene.
#pragma once

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class GameReturn : public Component {
 public:
  static constexpr double kSecondPressWindow = 3;  // seconds of game time

  static Ref<GameReturn> _ins;  // the one live handler
  bool isColos = false;         // a first back press happened less than 3 s ago

  void onWake() override;
  void onFrame() override;

  void SetColos();
  void ShowAndroidToastMessage(const std::string& message);

  static void describe(TypeBuilder<GameReturn>& t);
};

}  // namespace outpost
