/*
 * Keeps one overlay per world as a service, and on each addTo gathers the active components'
 * markers into its shared draw_ list and copies them into the frame.
 */
#include "platform/engine/render/DebugOverlay.h"

#include <memory>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/World.h"
#include "platform/engine/render/DebugMarkers.h"

namespace outpost {

DebugOverlay& DebugOverlay::of(World& world) {
  if (DebugOverlay* existing = world.service<DebugOverlay>()) return *existing;
  world.setService(std::make_shared<DebugOverlay>());
  return *world.service<DebugOverlay>();
}

const DebugDraw& DebugOverlay::collect(World& world) {
  // Clearing before the enabled test means that switching off also empties the last markers. The
  // returned reference shows the new content after the next collect.
  draw_.clear();
  if (!enabled) return draw_;
  for (DebugMarkers* markers : world.findAll<DebugMarkers>()) {
    const auto* component = dynamic_cast<const Component*>(markers);
    if (!component || !component->isActiveAndEnabled()) continue;
    world.guarded(component, "drawDebugMarkers", [&] { markers->drawDebugMarkers(draw_); });
  }
  return draw_;
}

void DebugOverlay::addTo(World& world, SceneFrame& frame) {
  of(world).collect(world).addTo(frame);
}

}  // namespace outpost
