#include "platform/engine/navigation/NavSpacing.h"

#include <algorithm>
#include <cmath>

namespace outpost {

namespace {
constexpr std::int64_t kBias = std::int64_t{1} << 31;
constexpr float kSameSpot = 1e-4f;  // metres
// Detour lets neighbours overlap a little and sorts that out itself; only nearer than this share
// of their two radii are they parted here.
constexpr float kClosest = 0.5f;
constexpr float kGoldenAngle = 2.39996323f;  // radians; spreads successive slots round a circle
}  // namespace

std::int64_t NavSpacing::cellIndex(float metres) const {
  return static_cast<std::int64_t>(std::floor(metres / cell_));
}

std::uint64_t NavSpacing::cellKey(std::int64_t ix, std::int64_t iz) const {
  // x picks the row and z the place in it, so three cells side by side in a row are one range.
  return (static_cast<std::uint64_t>(ix + kBias) << 32) | static_cast<std::uint64_t>(iz + kBias);
}

void NavSpacing::part(const std::vector<Body>& bodies, int first, int second) {
  const Body& b = bodies[static_cast<std::size_t>(first)];
  const Body& o = bodies[static_cast<std::size_t>(second)];
  float dx = b.x - o.x, dz = b.z - o.z;
  const float reach = kClosest * (b.radius + o.radius);
  const float d2 = dx * dx + dz * dz;
  if (d2 >= reach * reach) return;
  float d = std::sqrt(d2);
  const float overlap = reach - d;
  if (d < kSameSpot) {
    const int lo = std::min(b.slot, o.slot), hi = std::max(b.slot, o.slot);
    const float angle = kGoldenAngle * static_cast<float>(lo) + static_cast<float>(hi);
    const float side = b.slot < o.slot ? 1.0f : -1.0f;
    dx = side * std::cos(angle);
    dz = side * std::sin(angle);
    d = 1;
  }
  // Out along the line between them, each by its share of the overlap.
  const float firstShare = b.holding == o.holding ? 0.5f : (b.holding ? 0.0f : 1.0f);
  const float secondShare = b.holding == o.holding ? 0.5f : (o.holding ? 0.0f : 1.0f);
  Push& pb = pushes_[static_cast<std::size_t>(first)];
  Push& po = pushes_[static_cast<std::size_t>(second)];
  pb.x += dx / d * overlap * firstShare;
  pb.z += dz / d * overlap * firstShare;
  po.x -= dx / d * overlap * secondShare;
  po.z -= dz / d * overlap * secondShare;
}

const std::vector<NavSpacing::Push>& NavSpacing::resolve(const std::vector<Body>& bodies) {
  pushes_.assign(bodies.size(), Push{});
  grid_.clear();
  float widest = 0;
  for (const Body& b : bodies) widest = std::max(widest, b.radius);
  if (!(widest > 0)) return pushes_;
  cell_ = 2 * widest;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const Body& b = bodies[i];
    grid_.push_back({cellKey(cellIndex(b.x), cellIndex(b.z)), static_cast<int>(i)});
  }
  std::sort(grid_.begin(), grid_.end(),
            [](const Entry& a, const Entry& b) { return a.cell < b.cell; });

  // Each pair once: from a body's square to the rest of its square and the next along z, and to
  // the three squares of the next row, so that every two neighbouring squares meet once.
  for (std::size_t k = 0; k < grid_.size(); ++k) {
    const int i = grid_[k].body;
    const Body& b = bodies[static_cast<std::size_t>(i)];
    const std::int64_t ix = cellIndex(b.x), iz = cellIndex(b.z);
    const std::uint64_t rowEnd = cellKey(ix, iz + 1);
    for (std::size_t n = k + 1; n < grid_.size() && grid_[n].cell <= rowEnd; ++n) {
      part(bodies, i, grid_[n].body);
    }
    auto it = std::lower_bound(grid_.begin(), grid_.end(), cellKey(ix + 1, iz - 1),
                               [](const Entry& e, std::uint64_t key) { return e.cell < key; });
    const std::uint64_t nextEnd = cellKey(ix + 1, iz + 1);
    for (; it != grid_.end() && it->cell <= nextEnd; ++it) part(bodies, i, it->body);
  }
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    Push& push = pushes_[i];
    const float radius = bodies[i].radius;
    const float length = std::hypot(push.x, push.z);
    if (length > radius) {
      push.x *= radius / length;
      push.z *= radius / length;
    }
  }
  return pushes_;
}

}  // namespace outpost
