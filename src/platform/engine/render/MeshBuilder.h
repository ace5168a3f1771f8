// Puts low-poly meshes together from parts: boxes with bevelled edges, shapes turned on a lathe
// (cylinders, cones, spheres, capsules, barrels, wheels) and outlines extruded into slabs (a
// pistol's side, a knife's blade). Every face is flat, as our look wants, and faces outwards.
#pragma once

#include <span>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/MeshData.h"

namespace outpost {

class MeshBuilder {
 public:
  MeshBuilder();

  // Parts added until the matching pop() are placed by `placement`, inside the current one.
  void push(const Mat4& placement);
  void push(Vec3 offset, Quat rotation = {}, Vec3 scale = Vec3::one()) {
    push(Mat4::trs(offset, rotation, scale));
  }
  void pop();

  // The colour of the parts added next, and how much of the material shows on them: 1 takes the
  // material's colours and pattern (times this colour), 0 keeps this colour as it is.
  void paint(Color colour, float material = 0);
  // Parts that take the material: the olive of a uniform, the wood of a crate.
  void paintMaterial(Color tint = {1, 1, 1}) { paint(tint, 1); }

  // A box of `size` centred on `centre`, its edges cut at 45 degrees, `bevel` deep.
  void box(Vec3 centre, Vec3 size, float bevel = 0);
  // A shape turned about the y axis through `base`: `profile` holds (radius, height) pairs from
  // the bottom up; a point of radius 0 closes the shape there. `sides` around, 3..64.
  void lathe(Vec3 base, std::span<const Vec2> profile, int sides);
  // Along y, centred on `centre`; a bevel cuts both rims.
  void cylinder(Vec3 centre, float radius, float height, int sides, float bevel = 0);
  // Along y, centred, the bottom `bottomRadius` and the top `topRadius` wide (0 for a point).
  void cone(Vec3 centre, float bottomRadius, float topRadius, float height, int sides);
  void sphere(Vec3 centre, float radius, int sides, int rings);
  // Along y, centred, `height` from tip to tip.
  void capsule(Vec3 centre, float radius, float height, int sides);
  // From one point to another: a forearm, a strut, a barrel at an angle.
  void capsuleBetween(Vec3 from, Vec3 to, float radius, int sides);
  void cylinderBetween(Vec3 from, Vec3 to, float radius, int sides);
  // `outline` in the x-y plane (either winding, not crossing itself), made `depth` thick along z
  // around z = `zCentre`.
  void extrude(std::span<const Vec2> outline, float depth, float zCentre = 0);
  // Another mesh under the current placement; its own tints are kept.
  void add(const MeshData& mesh);

  std::size_t triangleCount() const { return data_.indices.size() / 3; }
  MeshData finish();

 private:
  // One flat triangle in the current placement; `outward` says which side is out.
  void triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward);
  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward);

  MeshData data_;
  std::vector<Mat4> placements_;
  Color tint_{1, 1, 1, 1};
};

}  // namespace outpost
