#include "platform/engine/render/MeshRenderer.h"

namespace outpost {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
  t.field("shape", &MeshRenderer::shape)
      .field("colour", &MeshRenderer::colour)
      .field("texture", &MeshRenderer::texture)
      .field("textureTiling", &MeshRenderer::textureTiling)
      .limits(FieldRange::above(0))
      .field("pattern", &MeshRenderer::pattern)
      .field("secondColour", &MeshRenderer::secondColour)
      .field("thirdColour", &MeshRenderer::thirdColour)
      .field("patternScale", &MeshRenderer::patternScale)
      .limits(FieldRange::above(0))
      .field("worldMapped", &MeshRenderer::worldMapped)
      .field("castShadow", &MeshRenderer::castShadow)
      .field("unlit", &MeshRenderer::unlit)
      .field("viewModel", &MeshRenderer::viewModel);
}

[[maybe_unused]] static const bool outpost_enum_MeshShape =
    TypeRegistry::declareEnum<MeshShape>("MeshShape", {{"Box", int(MeshShape::Box)},
                                                       {"Sphere", int(MeshShape::Sphere)},
                                                       {"Capsule", int(MeshShape::Capsule)},
                                                       {"Cylinder", int(MeshShape::Cylinder)},
                                                       {"Plane", int(MeshShape::Plane)},
                                                       {"Quad", int(MeshShape::Quad)}});
[[maybe_unused]] static const bool outpost_enum_TexturePattern = [] {
  std::vector<std::pair<std::string, int>> names;
  for (TexturePattern p : kAllTexturePatterns) names.emplace_back(patternName(p), int(p));
  return TypeRegistry::declareEnum<TexturePattern>("TexturePattern", std::move(names));
}();
OUTPOST_COMPONENT(MeshRenderer);

}  // namespace outpost
