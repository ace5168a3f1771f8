// Reads the world's scene components into the frame: the main camera, the light, the meshes and
// the UI canvases. The one place that knows both the components and the renderer's draw items.
#pragma once
#include "platform/engine/render/SceneFrame.h"

namespace outpost {

class World;

class WorldSceneSource {
 public:
  void operator()(World& world, SceneFrame& frame) const;
};

}  // namespace outpost
