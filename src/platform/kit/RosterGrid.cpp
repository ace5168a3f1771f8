#include "platform/kit/RosterGrid.h"

#include <algorithm>
#include <cmath>

#include "platform/kit/SoldierContract.h"

namespace outpost {

namespace {
constexpr std::int64_t kBias = std::int64_t{1} << 31;
}  // namespace

std::uint64_t RosterGrid::key(std::int64_t ix, std::int64_t iz) {
  return (static_cast<std::uint64_t>(ix + kBias) << 32) | static_cast<std::uint32_t>(iz + kBias);
}

std::int64_t RosterGrid::square(float metres) {
  // Positions are in-world (well within a million metres); anything else is filed at the edge.
  const double s = std::floor(double(metres) / kCell);
  return std::isfinite(s) ? static_cast<std::int64_t>(std::clamp(s, -1e8, 1e8)) : 0;
}

void RosterGrid::rebuild(const std::vector<Ref<SoldierContract>>& agents) {
  // The squares keep their lists from frame to frame, emptied, to spare the allocations.
  for (auto& [k, list] : squares_) list.clear();
  filed_.clear();
  occupied_ = 0;
  for (std::size_t i = 0; i < agents.size(); ++i) {
    const SoldierContract* s = agents[i].get();
    if (!s || !s->isActiveAndEnabled()) continue;
    const Vec3 p = s->node().position();
    std::vector<int>& list = squares_[key(square(p.x), square(p.z))];
    occupied_ += list.empty();
    list.push_back(int(i));
    filed_.push_back(int(i));
  }
}

const std::vector<int>& RosterGrid::near(Vec3 position, float range) {
  found_.clear();
  if (!(range > 0)) return found_;
  const double across = std::ceil(2.0 * double(range) / kCell) + 1;
  if (!std::isfinite(across) || across * across >= double(occupied_)) return filed_;
  const std::int64_t x0 = square(position.x - range), x1 = square(position.x + range);
  const std::int64_t z0 = square(position.z - range), z1 = square(position.z + range);
  for (std::int64_t ix = x0; ix <= x1; ++ix) {
    for (std::int64_t iz = z0; iz <= z1; ++iz) {
      auto it = squares_.find(key(ix, iz));
      if (it != squares_.end()) found_.insert(found_.end(), it->second.begin(), it->second.end());
    }
  }
  return found_;
}

}  // namespace outpost
