// The built-in shapes a MeshRenderer can show; levels and characters are made of nothing else.
#pragma once

namespace outpost {

// All centred on the object's origin, y up, at scale 1. Same members in the same order as the
// renderer's own list of primitives.
enum class MeshShape {
  Box,       ///< 1 x 1 x 1.
  Sphere,    ///< Diameter 1.
  Capsule,   ///< Diameter 1, height 2 including the round ends, along y.
  Cylinder,  ///< Diameter 1, height 2, along y.
  Plane,     ///< 1 x 1 in x-z, facing +y: ground and floors.
  Quad,      ///< 1 x 1 in x-y, facing -z (towards a camera looking down +z).
};

}  // namespace outpost
