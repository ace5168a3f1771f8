// Everything one frame shows: the camera, the light, the world's draw items and the UI canvases.
// Filled by scene sources each frame and drawn by the SceneRenderer.
#pragma once
#include <vector>
#include "platform/engine/core/Math.h"
#include "platform/engine/render/BlobShadow.h"
#include "platform/engine/render/Effect.h"
#include "platform/engine/render/EffectSystem.h"
#include "platform/engine/render/Lighting.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Primitive.h"
#include "platform/engine/render/UiCanvasDraw.h"
#include "platform/engine/render/ViewCamera.h"

namespace outpost {

struct SceneDrawItem {
  Primitive primitive = Primitive::Box;
  Mat4 model;
  Material material;
  bool castShadow = false;  ///< Gets a blob shadow on the ground below it.
};

struct SceneFrame {
  bool hasCamera = false;  ///< Without a camera only the UI is drawn, over the clear colour.
  ViewCamera camera;
  Lighting lighting;
  std::vector<SceneDrawItem> items;
  std::vector<BlobShadow> shadows;  ///< Extra shadows besides those of castShadow items.
  // Placed relative to the camera (x right, y up, z ahead): the held weapon.
  std::vector<SceneDrawItem> viewModel;
  // Flashes and sparks that start this frame; they then live on for their own short life.
  std::vector<Effect> newEffects;
  // Effects that live elsewhere (the world's), drawn as they are now. Null for none.
  const EffectSystem* liveEffects = nullptr;
  float groundHeight = 0;  ///< Where castShadow items lay their blob.
  std::vector<UiCanvasDraw> canvases;

  void clear();
};

}  // namespace outpost
