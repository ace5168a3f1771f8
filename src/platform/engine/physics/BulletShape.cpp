/*
 * Turns a collider description into a Bullet shape at a given scale. Building checks the
 * description and, for a mesh, prepares its triangles and search tree once; resizing shares those
 * and only redoes the scaling. Either way a failure returns null and leaves the reason in the
 * problem string.
 */
#include "platform/engine/physics/BulletShape.h"

#include <fmt/format.h>

#include "platform/engine/physics/BulletConvert.h"

namespace outpost {

namespace {
// Below this a scaled shape is too thin for Bullet's margins to behave.
constexpr float kMinScale = 1e-4f;
}  // namespace

std::unique_ptr<BulletShape> BulletShape::build(const ColliderShape& shape, Vec3 scale,
                                                std::string& problem) {
  problem = shape.problem();
  if (!problem.empty()) return nullptr;
  std::unique_ptr<BulletShape> out(new BulletShape);
  out->source_ = shape;
  if (shape.kind == ShapeKind::Mesh) {
    // 32-bit indices, and vertices of three floats without padding.
    out->triangles_ = std::make_shared<btTriangleMesh>(true, false);
    const auto& v = shape.vertices;
    for (size_t i = 0; i + 2 < shape.indices.size(); i += 3) {
      out->triangles_->addTriangle(toBullet(v.at(shape.indices.at(i))),
                                   toBullet(v.at(shape.indices.at(i + 1))),
                                   toBullet(v.at(shape.indices.at(i + 2))));
    }
    // Bullet keeps a bare pointer to the triangles, so triangles_ must live as long as this shape.
    out->meshShape_ = std::make_shared<btBvhTriangleMeshShape>(out->triangles_.get(), true);
    // Bullet has its own copy by now, and emptying these keeps the copy of source_ in each resize
    // small.
    out->source_.vertices.clear();
    out->source_.indices.clear();
  }
  if (!out->size(scale, problem)) return nullptr;
  return out;
}

std::unique_ptr<BulletShape> BulletShape::resized(Vec3 scale, std::string& problem) const {
  std::unique_ptr<BulletShape> out(new BulletShape);
  out->source_ = source_;
  out->triangles_ = triangles_;
  out->meshShape_ = meshShape_;
  if (!out->size(scale, problem)) return nullptr;
  return out;
}

bool BulletShape::size(Vec3 scale, std::string& problem) {
  const Vec3 size{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  // The finiteness check is needed as well, because NaN passes every less-than test.
  if (!isFinite(scale) || size.x < kMinScale || size.y < kMinScale || size.z < kMinScale) {
    problem =
        fmt::format("scale ({}, {}, {}) must be finite and not zero", scale.x, scale.y, scale.z);
    return false;
  }
  switch (source_.kind) {
    case ShapeKind::Box: {
      const Vec3 half = outpost::scale(source_.halfExtents, size);
      auto box = std::make_unique<btBoxShape>(toBullet(half));
      // Bullet rounds box corners by the margin; keep it inside thin boxes.
      const float thinnest = std::min({half.x, half.y, half.z});
      // A half thickness of 0.01 gets a margin of 0.005; from 0.08 upwards it stays at 0.04.
      box->setMargin(std::min(0.04f, thinnest * 0.5f));
      innerRadius_ = thinnest;
      shape_ = std::move(box);
      break;
    }
    case ShapeKind::Sphere: {
      const float r = source_.radius * std::max({size.x, size.y, size.z});
      innerRadius_ = r;
      shape_ = std::make_unique<btSphereShape>(r);
      break;
    }
    case ShapeKind::Capsule: {
      const float r = source_.radius * std::max(size.x, size.z);
      // Never shorter than its two caps: height 1 and radius 0.5 under scale (2, 1, 1) give r = 1
      // and h = 2, a straight part of zero.
      const float h = std::max(source_.height * size.y, 2 * r);
      innerRadius_ = r;
      // Bullet measures only the straight part between the two caps.
      shape_ = std::make_unique<btCapsuleShape>(r, h - 2 * r);
      break;
    }
    case ShapeKind::Mesh:
      innerRadius_ = 0;
      // Takes the signed scale, unlike the other kinds, so a mirrored mesh stays mirrored.
      shape_ = std::make_unique<btScaledBvhTriangleMeshShape>(meshShape_.get(), toBullet(scale));
      break;
  }
  return true;
}

}  // namespace outpost
