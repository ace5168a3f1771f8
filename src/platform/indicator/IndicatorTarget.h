// Marks an object the HUD points at with an arrow at the screen edge while it is off screen
// (enemies). A soldier's death removes its target.
#pragma once

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace outpost {

class World;

class IndicatorTarget : public Component {
 public:
  Color color{0.85f, 0.25f, 0.15f, 1};
  float heightOffset = 1.0f;  ///< Metres above the node the arrow points at.
  bool showOnScreen = false;  ///< Also mark it while it is in view.

  Vec3 point() const;
  // Every target the HUD should draw now (active and enabled).
  static std::vector<IndicatorTarget*> all(World& world);

  static void describe(TypeBuilder<IndicatorTarget>& t);
};

}  // namespace outpost
