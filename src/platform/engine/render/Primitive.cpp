/*
 * Generates the built-in shapes as indexed triangles. Each shape function feeds vertices and faces
 * to a Builder, which normalises normals, drops collapsed triangles and fixes the winding, then
 * hands over its finished data. buildPrimitive() picks the function and its proportions.
 */
#include "platform/engine/render/Primitive.h"

#include <cstdint>

namespace outpost {

namespace {

constexpr int kSegments = 16;  // around the y axis
constexpr int kRings = 8;      // pole to pole on spheres

// Collects one mesh. Vertices go in first, because triangles refer to them by the index vertex()
// returned and read their positions and normals back.
class Builder {
 public:
  std::uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
    data.vertices.push_back({p, n.normalized(), uv});
    return std::uint32_t(data.vertices.size() - 1);
  }
  // Orders the corners so the winding agrees with the normals, whichever order the loops below
  // produce them in; saves reasoning about each shape's parametrisation.
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vertex& va = data.vertices.at(a);
    const Vertex& vb = data.vertices.at(b);
    const Vertex& vc = data.vertices.at(c);
    Vec3 face = cross(vb.position - va.position, vc.position - va.position);
    if (face.lengthSquared() < 1e-14f) return;  // collapsed at a pole
    // For the box face with normal (0, 0, -1), right +x and up +y, corners 0, 1, 2 give a cross
    // product along +z. The dot product is negative, so the triangle is stored as 0, 2, 1.
    if (dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
    data.indices.insert(data.indices.end(), {a, b, c});
  }
  // Corners go round the edge in order, since the split runs along the diagonal from a to c.
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }
  MeshData data;
};

void addFace(Builder& b, Vec3 normal, Vec3 right, Vec3 up) {
  // Corners of a unit square face at 0.5 along the normal.
  Vec3 c = normal * 0.5f;
  auto p = [&](float sx, float sy) { return c + right * (0.5f * sx) + up * (0.5f * sy); };
  // Every face gets its own four vertices, so normals and UVs stay separate at the box's edges.
  // The lower corners take v = 1 because v grows downwards.
  std::uint32_t v0 = b.vertex(p(-1, -1), normal, {0, 1});
  std::uint32_t v1 = b.vertex(p(1, -1), normal, {1, 1});
  std::uint32_t v2 = b.vertex(p(1, 1), normal, {1, 0});
  std::uint32_t v3 = b.vertex(p(-1, 1), normal, {0, 0});
  b.quad(v0, v1, v2, v3);
}

MeshData box() {
  Builder b;
  addFace(b, {0, 0, -1}, {1, 0, 0}, {0, 1, 0});
  addFace(b, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0});
  addFace(b, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
  addFace(b, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0});
  addFace(b, {0, 1, 0}, {1, 0, 0}, {0, 0, 1});
  addFace(b, {0, -1, 0}, {1, 0, 0}, {0, 0, -1});
  // `b.data` is a member, so without std::move the return would copy both vectors.
  return std::move(b.data);
}

// Rings of a sphere of radius 0.5 from the top pole down; rings above the equator are lifted by
// `stretch` and those below lowered by it, which turns the sphere into a capsule.
MeshData roundShape(float stretch) {
  Builder b;
  // A stretch of 0.5 gives a height of 2. Since v follows height, the capsule's straight side
  // spans v = 0.25 to 0.75.
  const float totalHeight = 1.0f + 2.0f * stretch;
  std::vector<std::uint32_t> previous, current;
  auto addRing = [&](float phi, float offset) {
    current.clear();
    float y = 0.5f * std::cos(phi), r = 0.5f * std::sin(phi);
    // One vertex more than there are segments: the last sits on the first but has u = 1, so the
    // texture does not run backwards across the seam.
    for (int s = 0; s <= kSegments; ++s) {
      float theta = 2 * kPi * float(s) / kSegments;
      Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      Vec3 p{r * std::cos(theta), y + offset, r * std::sin(theta)};
      float v = (totalHeight * 0.5f - p.y) / totalHeight;
      current.push_back(b.vertex(p, n, {float(s) / kSegments, v}));
    }
    // The first ring has nothing above it to join. At the poles one triangle of each quad has no
    // area and triangle() drops it.
    if (!previous.empty())
      for (int s = 0; s < kSegments; ++s)
        b.quad(previous.at(s), previous.at(s + 1), current.at(s + 1), current.at(s));
    // Makes this ring the upper one for the next call, which clears and refills the other vector.
    previous.swap(current);
  };
  const int half = kRings / 2;
  for (int i = 0; i <= half; ++i) addRing(kPi * float(i) / kRings, stretch);
  // A capsule repeats the equator at the lower offset, and the band between the two equators
  // becomes its straight side: 10 rings. A sphere skips the repeat and has 9.
  for (int i = (stretch > 0 ? half : half + 1); i <= kRings; ++i)
    addRing(kPi * float(i) / kRings, -stretch);
  return std::move(b.data);
}

MeshData cylinder() {
  Builder b;
  std::vector<std::uint32_t> top, bottom;
  for (int s = 0; s <= kSegments; ++s) {
    float theta = 2 * kPi * float(s) / kSegments;
    Vec3 n{std::cos(theta), 0, std::sin(theta)};
    float u = float(s) / kSegments;
    top.push_back(b.vertex({n.x * 0.5f, 1, n.z * 0.5f}, n, {u, 0}));
    bottom.push_back(b.vertex({n.x * 0.5f, -1, n.z * 0.5f}, n, {u, 1}));
  }
  for (int s = 0; s < kSegments; ++s)
    b.quad(top.at(s), top.at(s + 1), bottom.at(s + 1), bottom.at(s));
  // The caps get vertices of their own with normals along y, which keeps the edge to the side
  // sharp under smooth shading.
  for (float side : {1.0f, -1.0f}) {
    Vec3 n{0, side, 0};
    std::uint32_t centre = b.vertex({0, side, 0}, n, {0.5f, 0.5f});
    std::vector<std::uint32_t> rim;
    for (int s = 0; s <= kSegments; ++s) {
      float theta = 2 * kPi * float(s) / kSegments;
      float c = std::cos(theta), sn = std::sin(theta);
      rim.push_back(b.vertex({c * 0.5f, side, sn * 0.5f}, n, {0.5f + c * 0.5f, 0.5f + sn * 0.5f}));
    }
    // A fan from the centre; triangle() turns the bottom cap's winding the other way.
    for (int s = 0; s < kSegments; ++s) b.triangle(centre, rim.at(s), rim.at(s + 1));
  }
  return std::move(b.data);
}

// One-sided square through the origin. `normal` decides which side faces out, whatever the order
// of `right` and `up`.
MeshData flat(Vec3 normal, Vec3 right, Vec3 up) {
  Builder b;
  auto p = [&](float sx, float sy) { return right * (0.5f * sx) + up * (0.5f * sy); };
  std::uint32_t v0 = b.vertex(p(-1, -1), normal, {0, 1});
  std::uint32_t v1 = b.vertex(p(1, -1), normal, {1, 1});
  std::uint32_t v2 = b.vertex(p(1, 1), normal, {1, 0});
  std::uint32_t v3 = b.vertex(p(-1, 1), normal, {0, 0});
  b.quad(v0, v1, v2, v3);
  return std::move(b.data);
}

}  // namespace

const char* primitiveName(Primitive primitive) {
  switch (primitive) {
    case Primitive::Box:
      return "box";
    case Primitive::Sphere:
      return "sphere";
    case Primitive::Capsule:
      return "capsule";
    case Primitive::Cylinder:
      return "cylinder";
    case Primitive::Plane:
      return "plane";
    case Primitive::Quad:
      return "quad";
  }
  // Reached just for a value outside the enum, as is the box at the end of buildPrimitive().
  return "?";
}

MeshData buildPrimitive(Primitive primitive) {
  switch (primitive) {
    case Primitive::Box:
      return box();
    case Primitive::Sphere:
      return roundShape(0);
    case Primitive::Capsule:
      return roundShape(0.5f);
    case Primitive::Cylinder:
      return cylinder();
    case Primitive::Plane:
      return flat({0, 1, 0}, {1, 0, 0}, {0, 0, 1});
    case Primitive::Quad:
      return flat({0, 0, -1}, {1, 0, 0}, {0, 1, 0});
  }
  return box();
}

}  // namespace outpost
