/*
 * Supplies what the HUD points at: the active targets of a world, and for each a point above its
 * node.
 */
#include "platform/indicator/IndicatorTarget.h"

#include <vector>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"

namespace outpost {

Vec3 IndicatorTarget::point() const {
  // The lift follows world up, not the node's own up, so a tilted node does not swing the point
  // sideways.
  return node().position() + Vec3::up() * heightOffset;
}

std::vector<IndicatorTarget*> IndicatorTarget::all(World& world) {
  std::vector<IndicatorTarget*> out;
  for (IndicatorTarget* t : world.findAll<IndicatorTarget>())
    if (t->isActiveAndEnabled()) out.push_back(t);
  return out;
}

void IndicatorTarget::describe(TypeBuilder<IndicatorTarget>& t) {
  t.field("color", &IndicatorTarget::color)
      .field("heightOffset", &IndicatorTarget::heightOffset)
      .field("showOnScreen", &IndicatorTarget::showOnScreen);
}

OUTPOST_COMPONENT(IndicatorTarget);

}  // namespace outpost
