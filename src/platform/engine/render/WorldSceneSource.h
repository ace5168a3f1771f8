// Reads the world's scene components into the frame: the main camera, the sun, the mesh
// renderers and the UI canvases. The one place that knows both the components and the draw items.
#pragma once
#include "platform/engine/render/SceneDrawList.h"
#include "platform/engine/render/SceneFrame.h"

namespace outpost {

class World;

class WorldSceneSource {
 public:
  void operator()(World& world, SceneFrame& frame);

  static void addScene(const SceneDrawList& list, SceneFrame& frame);
  // The UI model's graphics, laid out in screen pixels, as canvases drawn one to one.
  static void addCanvases(World& world, SceneFrame& frame);

 private:
  SceneDrawList list_;  // kept so its storage is reused frame to frame
};

}  // namespace outpost
