/*
 * Builds primitive meshes and checks their geometry with plain arithmetic, so no window or GL
 * context is opened. One test compares bounding boxes with a table of half sizes, one walks the
 * index list triangle by triangle, and one pins the direction of the two flat shapes. The
 * primitive's name is put in the trace, since one loop serves several shapes.
 */
#include <gtest/gtest.h>

#include "platform/engine/render/Primitive.h"

using namespace outpost;

namespace {

struct Extent {
  Primitive primitive;
  Vec3 halfSize;  // metres from the centre to the bounding box faces
};

constexpr Extent kExtents[] = {
    {Primitive::Box, {0.5f, 0.5f, 0.5f}},     {Primitive::Sphere, {0.5f, 0.5f, 0.5f}},
    {Primitive::Capsule, {0.5f, 1.0f, 0.5f}}, {Primitive::Cylinder, {0.5f, 1.0f, 0.5f}},
    {Primitive::Plane, {0.5f, 0.0f, 0.5f}},   {Primitive::Quad, {0.5f, 0.5f, 0.0f}},
};

}  // namespace

TEST(Primitive, EveryShapeHasTheDocumentedSizeAndABoundingRadiusThatHoldsIt) {
  for (const Extent& e : kExtents) {
    SCOPED_TRACE(primitiveName(e.primitive));
    MeshData mesh = buildPrimitive(e.primitive);
    ASSERT_FALSE(mesh.vertices.empty());
    // The box starts inside out, so the first vertex replaces both corners whatever its sign.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const Vertex& v : mesh.vertices) {
      lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
            std::min(lo.z, v.position.z)};
      hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
            std::max(hi.z, v.position.z)};
      EXPECT_LE(v.position.length(), mesh.boundingRadius() + 1e-5f);
    }
    EXPECT_NEAR(hi.x, e.halfSize.x, 1e-4f);
    EXPECT_NEAR(hi.y, e.halfSize.y, 1e-4f);
    EXPECT_NEAR(hi.z, e.halfSize.z, 1e-4f);
    EXPECT_NEAR(lo.x, -e.halfSize.x, 1e-4f);
    EXPECT_NEAR(lo.y, -e.halfSize.y, 1e-4f);
    EXPECT_NEAR(lo.z, -e.halfSize.z, 1e-4f);
  }
}

TEST(Primitive, TrianglesWindOutwardsWithUnitNormalsAndValidIndices) {
  for (Primitive p : kAllPrimitives) {
    SCOPED_TRACE(primitiveName(p));
    MeshData mesh = buildPrimitive(p);
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    ASSERT_GE(mesh.indices.size(), 6u);
    for (const Vertex& v : mesh.vertices) EXPECT_NEAR(v.normal.length(), 1.0f, 1e-4f);
    // A triangle can be counted twice, once against its normals and once against its position.
    // Only zero passes.
    int inward = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
      ASSERT_LT(mesh.indices.at(i), mesh.vertices.size());
      ASSERT_LT(mesh.indices.at(i + 1), mesh.vertices.size());
      ASSERT_LT(mesh.indices.at(i + 2), mesh.vertices.size());
      const Vertex& a = mesh.vertices.at(mesh.indices.at(i));
      const Vertex& b = mesh.vertices.at(mesh.indices.at(i + 1));
      const Vertex& c = mesh.vertices.at(mesh.indices.at(i + 2));
      // The length of this cross product is twice the triangle's area, so two equal corners or
      // three in a line give about 0.
      Vec3 face = cross(b.position - a.position, c.position - a.position);
      EXPECT_GT(face.length(), 1e-6f) << "degenerate triangle";
      // Closed shapes: the face normal also points away from the centre.
      if (dot(face, a.normal + b.normal + c.normal) <= 0) ++inward;
      // The sum of the corners points from the origin to the triangle's middle. Plane and Quad lie
      // in a plane through the origin, where this dot product is 0 and would count as inward.
      if (p != Primitive::Plane && p != Primitive::Quad &&
          dot(face, a.position + b.position + c.position) <= 0)
        ++inward;
    }
    EXPECT_EQ(inward, 0);
  }
}

TEST(Primitive, FlatShapesFaceTheDocumentedWay) {
  for (const Vertex& v : buildPrimitive(Primitive::Plane).vertices)
    EXPECT_EQ(v.normal, Vec3(0, 1, 0));
  for (const Vertex& v : buildPrimitive(Primitive::Quad).vertices)
    EXPECT_EQ(v.normal, Vec3(0, 0, -1));
}
