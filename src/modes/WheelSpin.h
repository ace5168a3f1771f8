// Turns a vehicle's wheel about its axle (its own x) by as far as the vehicle it hangs from has
// rolled: forwards when it drives forwards, at the speed the road passes under it.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace outpost {

class WheelSpin : public Component {
 public:
  float radius = 0.45f;  ///< Metres from the axle to the tread. [> 0]
  float angle = 0;       ///< Degrees it has turned, in [0, 360).

  void onStart() override;
  void onFrame() override;
  static void describe(TypeBuilder<WheelSpin>& t);

 private:
  Vec3 last_;  // the vehicle's position a frame ago
  Quat rest_;  // the wheel's own rotation before it turns
};

}  // namespace outpost
