// The debug overlay: off by default; while on, every frame it asks each active component that
// shows markers (DebugMarkers) to draw them and lays the result over the scene. A world service,
// so the window's key, the console and tests all reach the one switch.
#pragma once

#include "platform/engine/render/DebugDraw.h"

namespace outpost {

class World;

class DebugOverlay {
 public:
  // The world's overlay, made on first use.
  static DebugOverlay& of(World& world);

  bool enabled = false;

  // What the markers of the scene look like now: empty while the overlay is off.
  const DebugDraw& collect(World& world);
  // A source for the SceneRenderer: the world's overlay, collected and added to the frame.
  static void addTo(World& world, SceneFrame& frame);

 private:
  DebugDraw draw_;
};

}  // namespace outpost
