#include "platform/kit/RosterGrid.h"

#include <algorithm>
#include <cmath>

#include "platform/kit/SoldierContract.h"

namespace outpost {

namespace {
constexpr std::int64_t kBias = std::int64_t{1} << 31;
constexpr std::int64_t kEdge = 100'000'000;  // squares; far beyond any map
}  // namespace

std::uint64_t RosterGrid::key(std::int64_t ix, std::int64_t iz) {
  // x picks the row and z the place in it, so a run of squares along z is one range of keys.
  return (static_cast<std::uint64_t>(ix + kBias) << 32) | static_cast<std::uint32_t>(iz + kBias);
}

std::int64_t RosterGrid::square(float metres) {
  const double s = std::floor(double(metres) / kCell);
  // A position off any map (or not a number) is filed at the edge; its distance decides anyway.
  if (!std::isfinite(s)) return 0;
  return static_cast<std::int64_t>(std::clamp(s, double(-kEdge), double(kEdge)));
}

void RosterGrid::rebuild(const std::vector<Ref<SoldierContract>>& agents) {
  filed_.clear();
  for (std::size_t i = 0; i < agents.size(); ++i) {
    const SoldierContract* s = agents[i].get();
    if (!s || !s->isActiveAndEnabled()) continue;
    const Vec3 p = s->node().position();
    filed_.push_back({key(square(p.x), square(p.z)), int(i)});
  }
  std::sort(filed_.begin(), filed_.end(), [](const Entry& a, const Entry& b) {
    return a.square < b.square || (a.square == b.square && a.index < b.index);
  });
}

const std::vector<int>& RosterGrid::near(Vec3 position, float range) {
  found_.clear();
  if (!(range > 0)) return found_;
  const std::int64_t x0 = square(position.x - range), x1 = square(position.x + range);
  const std::int64_t z0 = square(position.z - range), z1 = square(position.z + range);
  // A search wider than the filed soldiers looks at all of them.
  if (!std::isfinite(range) || double(x1 - x0 + 1) >= double(filed_.size())) {
    for (const Entry& e : filed_) found_.push_back(e.index);
    return found_;
  }
  for (std::int64_t ix = x0; ix <= x1; ++ix) {
    auto it = std::lower_bound(filed_.begin(), filed_.end(), key(ix, z0),
                               [](const Entry& e, std::uint64_t k) { return e.square < k; });
    const std::uint64_t last = key(ix, z1);
    for (; it != filed_.end() && it->square <= last; ++it) found_.push_back(it->index);
  }
  return found_;
}

}  // namespace outpost
