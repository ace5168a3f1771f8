// Which mesh a draw item shows: one of the built-in primitives, or a mesh of the MeshLibrary.
#pragma once

#include <compare>

#include "platform/engine/render/Primitive.h"

namespace outpost {

struct MeshId {
  int value = 0;

  constexpr MeshId() = default;
  // Implicit, so a primitive can be drawn wherever a mesh can.
  constexpr MeshId(Primitive primitive) : value(int(primitive)) {}
  static constexpr MeshId library(int index) { return MeshId(int(kAllPrimitives.size()) + index); }

  constexpr bool isPrimitive() const { return value < int(kAllPrimitives.size()); }
  constexpr Primitive primitive() const { return Primitive(value); }
  // Only for a library mesh.
  constexpr int libraryIndex() const { return value - int(kAllPrimitives.size()); }
  constexpr auto operator<=>(const MeshId&) const = default;

 private:
  constexpr explicit MeshId(int v) : value(v) {}
};

}  // namespace outpost
