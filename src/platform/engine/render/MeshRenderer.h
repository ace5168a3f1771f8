// Shows one built-in shape, or a mesh of the MeshLibrary by name, at its object's node, in a
// colour and optionally a texture.
#pragma once

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/render/MeshId.h"
#include "platform/engine/render/MeshShape.h"
#include "platform/engine/render/TexturePattern.h"

namespace outpost {

// Data only: SceneDrawList reads it, the renderer draws it.
class MeshRenderer : public Component {
 public:
  MeshShape shape = MeshShape::Box;
  // A MeshLibrary mesh ("soldier.torso") shown instead of `shape`; empty for the shape. An
  // unknown name is reported once and the shape is shown.
  std::string mesh;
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

  // What it shows now: the library mesh it names, or its shape.
  MeshId meshId() const;

  static void describe(TypeBuilder<MeshRenderer>& t);

 private:
  // The name last looked up and what it gave, so each frame does not search the library.
  mutable std::string resolvedName_;
  mutable MeshId resolved_;
  mutable bool resolvedOnce_ = false;
};

}  // namespace outpost
