/*
 * Registers the component's editable fields and the names of its shapes with the engine's type
 * system, by member pointer and by enum value, so that they can be reached by name.
 */
#include "platform/engine/render/MeshRenderer.h"

namespace outpost {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
  // The calls chain, and limits() follows the field it applies to: textureTiling has to stay above
  // 0.
  t.field("shape", &MeshRenderer::shape)
      .field("colour", &MeshRenderer::colour)
      .field("texture", &MeshRenderer::texture)
      .field("textureTiling", &MeshRenderer::textureTiling)
      .limits(FieldRange::above(0))
      .field("castShadow", &MeshRenderer::castShadow)
      .field("unlit", &MeshRenderer::unlit)
      .field("viewModel", &MeshRenderer::viewModel);
}

// The variable exists only so that its initialiser runs the registration during static
// initialisation.
[[maybe_unused]] static const bool outpost_enum_MeshShape =
    TypeRegistry::declareEnum<MeshShape>("MeshShape", {{"Box", int(MeshShape::Box)},
                                                       {"Sphere", int(MeshShape::Sphere)},
                                                       {"Capsule", int(MeshShape::Capsule)},
                                                       {"Cylinder", int(MeshShape::Cylinder)},
                                                       {"Plane", int(MeshShape::Plane)},
                                                       {"Quad", int(MeshShape::Quad)}});
OUTPOST_COMPONENT(MeshRenderer);

}  // namespace outpost
