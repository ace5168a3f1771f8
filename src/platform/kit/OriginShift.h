// Keeps a far-travelling player near the world origin, where float precision is good: when the
// player gets further than `threshold` across, every root of the active scene moves back by the
// player's offset. Off (threshold 0) unless a scene asks for it, since a baked navmesh does not
// move with it.
#pragma once

#include "platform/engine/core/Component.h"

namespace outpost {

class OriginShift : public Component {
 public:
  float threshold = 0;         ///< Metres from the origin across (x, z); 0 = never. [>= 0]
  double lastShiftTime = -10;  ///< Game time of the last recentre.

  void onLateFrame() override;
  static void describe(TypeBuilder<OriginShift>& t);
};

}  // namespace outpost
