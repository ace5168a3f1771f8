// What one frame of the 3D world shows, gathered from the scenes' components: the shapes with
// their placement and look, the main camera's view and the sun. Plain data for the renderer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/MeshId.h"
#include "platform/engine/render/MeshShape.h"
#include "platform/engine/render/TexturePattern.h"

namespace outpost {

class World;

struct SceneDrawList {
  struct Item {
    MeshId mesh = Primitive::Box;  ///< The renderer's shape or the library mesh it names.
    // Model to world space; for a view-model item, model to the main camera's space (x right,
    // y up, z ahead).
    Mat4 placement;
    Color colour;
    int texture = -1;  ///< Index into `textures`; -1 for plain colour.
    Vec2 textureTiling{1, 1};
    TexturePattern pattern = TexturePattern::None;
    Color secondColour, thirdColour;
    float patternScale = 2;  ///< Metres.
    bool worldMapped = false;
    bool castShadow = true;
    bool unlit = false;
    bool viewModel = false;
  };
  // The main camera: its node's world pose and its lens.
  struct View {
    Vec3 position;           ///< Metres, world space.
    Quat rotation;           ///< Looks down its +z, y up.
    float fieldOfView = 60;  ///< Vertical, degrees.
    float nearClip = 0.1f;   ///< Metres.
    float farClip = 500;     ///< Metres.
    bool skyGradient = true;
    Color skyTopColour, skyBottomColour, clearColour;
    float cloudCover = 0;
    float viewModelFieldOfView = 50;  ///< Vertical, degrees.
  };
  // The first active DirectionalLight.
  struct Sun {
    Vec3 direction{0, 0, 1};  ///< The way the light travels, unit length: the light's +z.
    Color colour;
    float intensity = 0.8f;
    Color ambientColour, groundAmbientColour;
    bool shadows = true;
    float shadowDistance = 40;  ///< Metres.
    bool fog = true;
    Color fogColour;
    float fogStart = 60;  ///< Metres.
    float fogEnd = 250;   ///< Metres.
  };

  std::vector<Item> items;
  std::vector<std::string> textures;  ///< Each texture path once, so each is looked up once.
  std::optional<View> view;           ///< Empty without a main camera.
  std::optional<Sun> sun;             ///< Empty without a light: the renderer's own default.

  // Gathers the enabled MeshRenderers on active objects of the persistent and the active scene,
  // in scene order. View-model items are left out when there is no main camera to carry them.
  static SceneDrawList of(World& world);
  // The same, into this list, keeping its storage from frame to frame.
  void collect(World& world);
};

}  // namespace outpost
