// The player's footsteps: a step each stride while walking on the ground, and one on landing,
// sounding as the ground underfoot does (sand crunches, metal rings).
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/kit/ImpactSurface.h"

namespace outpost {

class PlayerWalker;

// Sits on the player object beside its PlayerWalker; silent while the walker is off (a seat on
// the truck), swimming or down.
class PlayerFootsteps : public Component {
 public:
  float strideLength = 1.7f;  ///< Metres walked between two steps. [Limit: > 0.1]
  float volume = 0.45f;       ///< Of a walking step. [Limit: 0..1]
  float sneakVolume = 0.2f;   ///< Crouched or prone. [Limit: 0..1]
  float landingFall = 0.6f;   ///< Metres fallen that make a step on landing. [Limit: >= 0]

  // State, for the console and tests.
  SurfaceKind ground = SurfaceKind::Dust;  ///< Under the feet at the last step.
  int steps = 0;                           ///< Steps made since the player woke.

  // The surface under the player's feet, dust where none is found.
  SurfaceKind groundUnder(const PlayerWalker& walker) const;

  void onStart() override;
  void onFrame() override;
  static void describe(TypeBuilder<PlayerFootsteps>& t);

 private:
  void step(const PlayerWalker& walker, float loudness);

  float walked_ = 0;  // metres since the last step
  bool wasGrounded_ = true;
  float fallen_ = 0;  // metres of the fall that is ending
};

}  // namespace outpost
