// The player's use control: picks up a pickup in reach, gives an ally the follow or stay
// command, or, aimed at a spot, orders the followers there.
#pragma once

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/physics/LayerMatrix.h"

namespace outpost {

class PlayerUse : public Component {
 public:
  float reach = 2.5f;     ///< Metres within which pickups and allies are used.
  float orderRange = 40;  ///< Metres within which a spot can be ordered.
  uint32_t useMask = kAllLayers;

  // What one press of use does. Returns what it did, for the console: "pickup", "command",
  // "order" or "" (nothing).
  std::string use();

  void onFrame() override;
  static void describe(TypeBuilder<PlayerUse>& t);

 private:
  void useFromScene() { use(); }
};

}  // namespace outpost
