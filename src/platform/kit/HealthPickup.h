// A first-aid kit the player uses: it heals a hurt player and plays its sound; one that is
// removed on use goes away and reports the objective to the game. At full health it only plays
// its full-health sound.
#pragma once

#include <string>

#include "platform/engine/core/Component.h"

namespace outpost {

class PlayerVitals;

class HealthPickup : public Component {
 public:
  float healAmount = 25;    ///< Hit points restored. [> 0]
  bool removeOnUse = true;  ///< Taken when used, even at full health: it completes an objective.
  std::string pickupSound;  ///< Clip asset path, played when it is taken.
  std::string
      fullSound;  ///< Clip asset path, played when a fixed one meets a player at full health.

  // True when it was taken.
  bool PickUp(PlayerVitals& vitals);
  // The use control's call: the world's player picks it up.
  void UseObject();

  static void describe(TypeBuilder<HealthPickup>& t);
};

}  // namespace outpost
