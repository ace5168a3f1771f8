#include "platform/engine/render/MeshRenderer.h"

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/MeshLibrary.h"

namespace outpost {

namespace {

Primitive primitiveOf(MeshShape shape) {
  switch (shape) {
    case MeshShape::Box:
      return Primitive::Box;
    case MeshShape::Sphere:
      return Primitive::Sphere;
    case MeshShape::Capsule:
      return Primitive::Capsule;
    case MeshShape::Cylinder:
      return Primitive::Cylinder;
    case MeshShape::Plane:
      return Primitive::Plane;
    case MeshShape::Quad:
      return Primitive::Quad;
  }
  return Primitive::Box;
}

}  // namespace

MeshId MeshRenderer::meshId() const {
  const MeshId own = primitiveOf(shape);
  if (mesh.empty()) return own;
  if (resolvedOnce_ && resolvedName_ == mesh) return resolved_;
  resolvedOnce_ = true;
  resolvedName_ = mesh;
  const int index = MeshLibrary::find(mesh);
  if (index < 0) {
    log::error("MeshRenderer on '" + object().path() + "': no mesh named '" + mesh +
               "' in the library; its shape is shown");
    resolved_ = own;
  } else {
    resolved_ = MeshId::library(index);
  }
  return resolved_;
}

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
  t.field("shape", &MeshRenderer::shape)
      .field("mesh", &MeshRenderer::mesh)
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
