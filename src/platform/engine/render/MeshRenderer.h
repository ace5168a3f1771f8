// Shows one built-in shape at its object's node, in a colour and optionally a texture.
#pragma once

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/render/MeshShape.h"

namespace outpost {

// Data only: SceneDrawList reads it, the renderer draws it.
class MeshRenderer : public Component {
 public:
  MeshShape shape = MeshShape::Box;
  // Multiplies the texture; alpha below 1 draws the surface blended, after the opaque world.
  Color colour{1, 1, 1, 1};
  std::string texture;       ///< Image below assets/; empty for plain colour.
  Vec2 textureTiling{1, 1};  ///< Repeats of the texture across the surface. [Limit: > 0]
  bool castShadow = true;    ///< Lays a soft blob shadow on the ground below.
  bool unlit = false;        ///< Full colour regardless of the sun: lamps, screens, markers.
  // Drawn with the camera's view-model lens over the world (the held weapon), so it never
  // sinks into walls. Only under the main camera does this make sense.
  bool viewModel = false;

  static void describe(TypeBuilder<MeshRenderer>& t);
};

}  // namespace outpost
