// The built-in shapes every level and character is made of, and their geometry.
#pragma once

#include <array>

#include "platform/engine/render/MeshData.h"

namespace outpost {

// All are centred on the origin, y up.
enum class Primitive {
  Box,       ///< 1 x 1 x 1.
  Sphere,    ///< Diameter 1.
  Capsule,   ///< Diameter 1, height 2 including the round ends, along y.
  Cylinder,  ///< Diameter 1, height 2, along y.
  Plane,     ///< 1 x 1 in x-z, facing +y: ground and floors.
  Quad,      ///< 1 x 1 in x-y, facing -z (towards a camera looking down +z).
};

inline constexpr std::array<Primitive, 6> kAllPrimitives = {Primitive::Box,     Primitive::Sphere,
                                                            Primitive::Capsule, Primitive::Cylinder,
                                                            Primitive::Plane,   Primitive::Quad};

const char* primitiveName(Primitive primitive);
// Low-poly on purpose: the look is flat and readable, and soldiers are many.
MeshData buildPrimitive(Primitive primitive);

}  // namespace outpost
