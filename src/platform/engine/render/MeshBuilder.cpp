/*
 * Turns simple shapes into flat-shaded triangles, which all pass through triangle(), where the
 * current placement and tint are applied. Round shapes are reduced to a profile for lathe(); that,
 * box() and extrude() work out corners and hand them on. None of them has to mind the winding:
 * they pass a rough outward direction and triangle() swaps corners to suit. The result gathers in
 * one MeshData until finish() hands it over.
 */
#include "platform/engine/render/MeshBuilder.h"

#include <algorithm>
#include <cstdint>

namespace outpost {

namespace {

Vec3 column(const Mat4& m, int c) {
  return {m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]};
}

// A direction turned as the surface it belongs to is: by the cofactors of the placement, so a
// squashed part keeps its out side out.
Vec3 turnNormal(const Mat4& m, Vec3 n) {
  // The result is not unit length, which is enough for triangle(), as it only looks at the sign of
  // a dot product. With y squashed to half, (1, 1, 0) becomes (0.5, 1, 0), leaning towards y as
  // the flattened surface does.
  const Vec3 a = column(m, 0), b = column(m, 1), c = column(m, 2);
  const Vec3 n0 = cross(b, c), n1 = cross(c, a), n2 = cross(a, b);
  return n0 * n.x + n1 * n.y + n2 * n.z;
}

// Shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one. The unit
// square from (0, 0) by way of (1, 0) gives terms 0, 1, 1, 0 and so an area of 1.
float signedArea(std::span<const Vec2> p) {
  float a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

float cross2(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Holds only for a counter-clockwise a, b, c. Points on an edge count as inside, so a corner
// touching a would-be ear blocks it.
bool inside(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return cross2(a, b, p) >= 0 && cross2(b, c, p) >= 0 && cross2(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise polygon: triangles as index triples.
std::vector<std::size_t> triangulate(std::span<const Vec2> p) {
  std::vector<std::size_t> left(p.size()), out;
  for (std::size_t i = 0; i < p.size(); ++i) left[i] = i;
  std::size_t guard = 0;
  // Each round cuts one ear and searches again from the start, since the erase shifts what
  // follows. A polygon of n corners gives n - 2 triangles, so an L of six gives four.
  while (left.size() > 3 && guard++ < p.size() * p.size()) {
    bool clipped = false;
    for (std::size_t i = 0; i < left.size(); ++i) {
      const std::size_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i],
                        ic = left[(i + 1) % left.size()];
      const Vec2 a = p[ia], b = p[ib], c = p[ic];
      if (cross2(a, b, c) <= 1e-9f) continue;  // reflex or flat: not an ear
      bool empty = true;
      for (std::size_t j : left)
        if (j != ia && j != ib && j != ic && inside(p[j], a, b, c)) {
          empty = false;
          break;
        }
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      left.erase(left.begin() + std::ptrdiff_t(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not simple after all: what is left is dropped
  }
  if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
  return out;
}

}  // namespace

MeshBuilder::MeshBuilder() {
  placements_.push_back(Mat4{});
}

void MeshBuilder::push(const Mat4& placement) {
  // The new placement goes on the right, so a point is moved by it first and by the enclosing ones
  // after.
  placements_.push_back(placements_.back() * placement);
}

void MeshBuilder::pop() {
  // The identity at the bottom stays even after one pop() too many, so back() has something to
  // return.
  if (placements_.size() > 1) placements_.pop_back();
}

void MeshBuilder::paint(Color colour, float material) {
  tint_ = {colour.r, colour.g, colour.b, std::clamp(material, 0.0f, 1.0f)};
}

void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
  const Mat4& m = placements_.back();
  a = m.transformPoint(a);
  b = m.transformPoint(b);
  c = m.transformPoint(c);
  Vec3 n = cross(b - a, c - a);
  // Drops slivers and triangles with coinciding corners. lathe() counts on this where a profile
  // point has radius 0 and one half of each quad collapses.
  if (n.lengthSquared() < 1e-14f) return;
  if (dot(n, turnNormal(m, outward)) < 0) {
    std::swap(b, c);
    n = -n;
  }
  n = n.normalized();
  // Corners are not shared between triangles here, so each keeps its own face's normal and the
  // edges stay sharp.
  for (Vec3 p : {a, b, c}) {
    data_.indices.push_back(std::uint32_t(data_.vertices.size()));
    data_.vertices.push_back({p, n, {0, 0}, tint_});
  }
}

void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
  const std::size_t vertices = data_.vertices.size(), indices = data_.indices.size();
  triangle(a, b, c, outward);
  triangle(a, c, d, outward);
  // A flat quad's two triangles share the diagonal's corners: four vertices instead of six, as
  // vertex work is what a software or phone GPU spends most on for these models.
  if (data_.vertices.size() != vertices + 6) return;
  const Vertex* v = &data_.vertices.at(vertices);
  if (dot(v[0].normal, v[3].normal) < 0.99999f) return;
  // Each triangle was stored in its own three vertices; the second may have been flipped.
  auto same = [](const Vertex& x, const Vertex& y) { return x.position == y.position; };
  std::uint32_t shared[6];
  std::vector<Vertex> kept(v, v + 3);
  for (int i = 0; i < 3; ++i) shared[i] = std::uint32_t(vertices + std::size_t(i));
  // Corners already kept are reused by position. If both triangles were flipped, they were stored
  // as a, c, b and a, d, c; that keeps a, c, b, d and gives the indices 0, 1, 2, 0, 3, 1, counted
  // from the quad's first vertex.
  for (int i = 3; i < 6; ++i) {
    int found = -1;
    for (int k = 0; k < int(kept.size()); ++k)
      if (same(kept[std::size_t(k)], v[i])) found = k;
    if (found < 0) {
      kept.push_back(v[i]);
      found = int(kept.size()) - 1;
    }
    shared[i] = std::uint32_t(vertices + std::size_t(found));
  }
  data_.vertices.resize(vertices);
  data_.vertices.insert(data_.vertices.end(), kept.begin(), kept.end());
  data_.indices.resize(indices);
  data_.indices.insert(data_.indices.end(), shared, shared + 6);
}

void MeshBuilder::box(Vec3 centre, Vec3 size, float bevel) {
  const Vec3 h = size * 0.5f;
  // Stops short of the smallest half size so that no face shrinks to nothing: a 2 x 1 x 1 box cuts
  // at most 0.475 deep.
  const float b = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) * 0.95f);
  // Each corner of the box gives three points, one on each face that meets there, cut back
  // from the corner by the bevel along the face's two edges.
  auto onX = [&](float sx, float sy, float sz) {
    return centre + Vec3{sx * h.x, sy * (h.y - b), sz * (h.z - b)};
  };
  auto onY = [&](float sx, float sy, float sz) {
    return centre + Vec3{sx * (h.x - b), sy * h.y, sz * (h.z - b)};
  };
  auto onZ = [&](float sx, float sy, float sz) {
    return centre + Vec3{sx * (h.x - b), sy * (h.y - b), sz * h.z};
  };
  for (float s : {-1.0f, 1.0f}) {
    quad(onX(s, -1, -1), onX(s, 1, -1), onX(s, 1, 1), onX(s, -1, 1), {s, 0, 0});
    quad(onY(-1, s, -1), onY(1, s, -1), onY(1, s, 1), onY(-1, s, 1), {0, s, 0});
    quad(onZ(-1, -1, s), onZ(1, -1, s), onZ(1, 1, s), onZ(-1, 1, s), {0, 0, s});
  }
  // Without a bevel the three points of a corner coincide and the six faces, 12 triangles, are the
  // whole box. With one, 12 edge quads and 8 corner triangles bring it to 44.
  if (b <= 0) return;
  for (float s : {-1.0f, 1.0f})
    for (float t : {-1.0f, 1.0f}) {
      // The bevels along the edges where two faces meet, then the corners' triangles.
      quad(onX(s, t, -1), onX(s, t, 1), onY(s, t, 1), onY(s, t, -1), {s, t, 0});
      quad(onX(s, -1, t), onX(s, 1, t), onZ(s, 1, t), onZ(s, -1, t), {s, 0, t});
      quad(onY(-1, s, t), onY(1, s, t), onZ(1, s, t), onZ(-1, s, t), {0, s, t});
      for (float u : {-1.0f, 1.0f}) triangle(onX(s, t, u), onY(s, t, u), onZ(s, t, u), {s, t, u});
    }
}

void MeshBuilder::lathe(Vec3 base, std::span<const Vec2> profile, int sides) {
  sides = std::clamp(sides, 3, 64);
  auto at = [&](Vec2 p, int side) {
    const float a = 2 * kPi * float(side) / float(sides);
    return base + Vec3{std::cos(a) * p.x, p.y, std::sin(a) * p.x};
  };
  for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
    const Vec2 p = profile[i], q = profile[i + 1];
    // Out of the profile's segment, in the plane of the axis: its tangent turned a right angle.
    const float dr = q.x - p.x, dy = q.y - p.y;
    for (int s = 0; s < sides; ++s) {
      const float mid = 2 * kPi * (float(s) + 0.5f) / float(sides);
      // Taken at the middle of the side, where the flat face points. For a profile going up, a
      // wall (dr = 0) faces away from the axis, a bottom running outwards (dy = 0, dr > 0) faces
      // down and a top running inwards faces up; a profile listed from the top down would turn the
      // shape inside out.
      const Vec3 outward{std::cos(mid) * dy, -dr, std::sin(mid) * dy};
      quad(at(p, s), at(p, s + 1), at(q, s + 1), at(q, s), outward);
    }
  }
}

void MeshBuilder::cylinder(Vec3 centre, float radius, float height, int sides, float bevel) {
  const float h = height * 0.5f;
  const float b = std::clamp(bevel, 0.0f, std::min(radius, h) * 0.95f);
  // Starting and ending on the axis makes lathe() close both ends. Radius 1, height 2 and bevel
  // 0.2 give (0, -1), (0.8, -1), (1, -0.8), (1, 0.8), (0.8, 1), (0, 1).
  std::vector<Vec2> profile{{0, -h}};
  if (b > 0) {
    profile.insert(profile.end(),
                   {{radius - b, -h}, {radius, -h + b}, {radius, h - b}, {radius - b, h}});
  } else {
    profile.insert(profile.end(), {{radius, -h}, {radius, h}});
  }
  profile.push_back({0, h});
  lathe(centre, profile, sides);
}

void MeshBuilder::cone(Vec3 centre, float bottomRadius, float topRadius, float height, int sides) {
  const float h = height * 0.5f;
  std::vector<Vec2> profile{{0, -h}, {bottomRadius, -h}, {topRadius, h}};
  // With a top radius of 0 the profile already ends on the axis, so there is no lid to add.
  if (topRadius > 0) profile.push_back({0, h});
  lathe(centre, profile, sides);
}

void MeshBuilder::sphere(Vec3 centre, float radius, int sides, int rings) {
  rings = std::clamp(rings, 2, 32);
  std::vector<Vec2> profile;
  for (int i = 0; i <= rings; ++i) {
    const float a = kPi * float(i) / float(rings);
    profile.push_back({radius * std::sin(a), -radius * std::cos(a)});
  }
  lathe(centre, profile, sides);
}

void MeshBuilder::capsule(Vec3 centre, float radius, float height, int sides) {
  // Half the length of the straight wall, which is the segment joining the two quarter arcs below.
  // Radius 0.5 and height 2 give 0.5; a height under twice the radius gives 0, which leaves a
  // sphere.
  const float straight = std::max(0.0f, height * 0.5f - radius);
  std::vector<Vec2> profile;
  constexpr int kQuarter = 3;
  for (int i = 0; i <= kQuarter; ++i) {
    const float a = 0.5f * kPi * float(i) / kQuarter;
    profile.push_back({radius * std::sin(a), -straight - radius * std::cos(a)});
  }
  for (int i = 0; i <= kQuarter; ++i) {
    const float a = 0.5f * kPi * float(i) / kQuarter;
    profile.push_back({radius * std::cos(a), straight + radius * std::sin(a)});
  }
  lathe(centre, profile, sides);
}

void MeshBuilder::capsuleBetween(Vec3 from, Vec3 to, float radius, int sides) {
  const Vec3 along = to - from;
  push((from + to) * 0.5f, Quat::fromTo(Vec3::up(), along));
  // capsule() measures from tip to tip, so a radius is added at each end to put the centres of the
  // round ends on the two points.
  capsule({}, radius, along.length() + 2 * radius, sides);
  pop();
}

void MeshBuilder::cylinderBetween(Vec3 from, Vec3 to, float radius, int sides) {
  const Vec3 along = to - from;
  push((from + to) * 0.5f, Quat::fromTo(Vec3::up(), along));
  cylinder({}, radius, along.length(), sides);
  pop();
}

void MeshBuilder::extrude(std::span<const Vec2> outline, float depth, float zCentre) {
  if (outline.size() < 3) return;
  std::vector<Vec2> p(outline.begin(), outline.end());
  // triangulate() and the outward directions of the sides below both need a counter-clockwise
  // outline.
  if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
  const float front = zCentre + depth * 0.5f, back = zCentre - depth * 0.5f;
  const std::vector<std::size_t> tris = triangulate(p);
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    const Vec2 a = p[tris[i]], b = p[tris[i + 1]], c = p[tris[i + 2]];
    triangle({a.x, a.y, front}, {b.x, b.y, front}, {c.x, c.y, front}, {0, 0, 1});
    triangle({a.x, a.y, back}, {b.x, b.y, back}, {c.x, c.y, back}, {0, 0, -1});
  }
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % p.size()];
    // The edge turned a right angle clockwise points out of the outline: from (0, 0) to (1, 0) it
    // gives (0, -1).
    quad({a.x, a.y, back}, {b.x, b.y, back}, {b.x, b.y, front}, {a.x, a.y, front},
         {b.y - a.y, a.x - b.x, 0});
  }
}

void MeshBuilder::add(const MeshData& mesh) {
  const Color keep = tint_;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vertex& a = mesh.vertices.at(mesh.indices[i]);
    const Vertex& b = mesh.vertices.at(mesh.indices[i + 1]);
    const Vertex& c = mesh.vertices.at(mesh.indices[i + 2]);
    tint_ = a.tint;
    // The summed normals only tell which side is out; the stored normal is worked out afresh from
    // the placed corners, so a smooth mesh comes out faceted.
    triangle(a.position, b.position, c.position, a.normal + b.normal + c.normal);
  }
  tint_ = keep;
}

MeshData MeshBuilder::finish() {
  MeshData out = std::move(data_);
  // A moved-from object holds no promised value, so it is emptied explicitly before the builder is
  // used again.
  data_ = {};
  placements_.assign(1, Mat4{});
  return out;
}

}  // namespace outpost
