// A soldier's gun: fires from the soldier's eyes at its last seen target position, at its own
// rate of fire and spread, and hurts the player or whatever soldier the shot meets first. Each
// shot shows a flash and a tracer from the gun the soldier holds, so the player sees who fires.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/physics/LayerMatrix.h"

namespace outpost {

class AgentWeapon : public Component {
 public:
  float fireRate = 0.35f;         ///< Seconds between shots; calls in between do nothing. [>= 0]
  float damage = 8;               ///< Per hit.
  float spread = 2.5f;            ///< Degrees off the aim line, at most. [>= 0]
  float range = 120;              ///< Metres.
  int shotsPerFire = 1;           ///< Bullets each fire sends (a burst, a shotgun). [>= 1]
  uint32_t hitMask = kAllLayers;  ///< Layers bullets hit.
  std::string fireSound;          ///< Clip asset path of the muzzle report.
  Ref<Node> gun;                  ///< The gun model the flash and tracer leave; the eyes if empty.
  Vec3 muzzle{0, 0, 0.5f};        ///< The muzzle in the gun model's own space.

  double lastFireTime() const { return lastFire_; }
  // True when it fired (not within the rate of fire of the last shot).
  bool Fire();

  static void describe(TypeBuilder<AgentWeapon>& t);

 private:
  double lastFire_ = -1e9;
};

}  // namespace outpost
