// Shows one built-in shape at its object's node, in a colour and optionally a texture.
#pragma once

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/render/MeshShape.h"
#include "platform/engine/render/TexturePattern.h"

namespace outpost {

// Data only: SceneDrawList reads it, the renderer draws it.
class MeshRenderer : public Component {
 public:
  MeshShape shape = MeshShape::Box;
  // Multiplies the texture; alpha below 1 draws the surface blended, after the opaque world.
  Color colour{1, 1, 1, 1};
  std::string texture;       ///< Image below assets/; empty for plain colour.
  Vec2 textureTiling{1, 1};  ///< Repeats of the texture across the surface. [Limit: > 0]
  // A procedural pattern laying the colour, secondColour and thirdColour out over the surface
  // (a texture, if named, takes its place): bricks and their mortar, planks and their gaps...
  TexturePattern pattern = TexturePattern::None;
  Color secondColour{0.5f, 0.5f, 0.5f};
  Color thirdColour{0.25f, 0.25f, 0.25f};
  float patternScale = 2;  ///< Metres one repeat of the pattern covers. [Limit: > 0]
  // Laid out in world space, so that neighbouring boxes of one wall or floor join up; otherwise
  // it moves with the object, as on a crate or a soldier.
  bool worldMapped = false;
  // Casts the sun's shadow; with shadows off, lays a soft blob on the ground below instead.
  bool castShadow = true;
  bool unlit = false;  ///< Full colour regardless of the sun: lamps, screens, markers.
  // Drawn with the camera's view-model lens over the world (the held weapon), so it never
  // sinks into walls. Only under the main camera does this make sense.
  bool viewModel = false;

  static void describe(TypeBuilder<MeshRenderer>& t);
};

}  // namespace outpost
