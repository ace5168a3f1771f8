// A component that can show markers for the debug overlay (what it sees, where it aims). It
// adds them to the frame's DebugDraw when asked; drawing them changes nothing in play.
#pragma once

namespace outpost {

class DebugDraw;

class DebugMarkers {
 public:
  virtual ~DebugMarkers() = default;
  virtual void drawDebugMarkers(DebugDraw& draw) const = 0;
};

}  // namespace outpost
