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

  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const Body& b = bodies[i];
    Push& push = pushes_[i];
    const std::int64_t ix = cellIndex(b.x), iz = cellIndex(b.z);
    for (std::int64_t row = ix - 1; row <= ix + 1; ++row) {
      const std::uint64_t first = cellKey(row, iz - 1), last = cellKey(row, iz + 1);
      auto it = std::lower_bound(grid_.begin(), grid_.end(), first,
                                 [](const Entry& e, std::uint64_t key) { return e.cell < key; });
      for (; it != grid_.end() && it->cell <= last; ++it) {
        if (it->body == static_cast<int>(i)) continue;
        const Body& o = bodies[static_cast<std::size_t>(it->body)];
        float dx = b.x - o.x, dz = b.z - o.z;
        const float reach = kClosest * (b.radius + o.radius);
        const float d2 = dx * dx + dz * dz;
        if (d2 >= reach * reach) continue;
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
        const float share = b.holding == o.holding ? 0.5f : (b.holding ? 0.0f : 1.0f);
        push.x += dx / d * overlap * share;
        push.z += dz / d * overlap * share;
      }
    }
    const float length = std::hypot(push.x, push.z);
    if (length > b.radius) {
      push.x *= b.radius / length;
      push.z *= b.radius / length;
    }
  }
  return pushes_;
}

}  // namespace outpost
