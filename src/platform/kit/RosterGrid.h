// Where the roster's soldiers stood, filed by 10 m square, so that a closest-target search looks
// at the squares within its range rather than at every soldier of the scene.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class SoldierContract;

class RosterGrid {
 public:
  static constexpr float kCell = 10;  ///< Metres across a square.

  // Files every present soldier of `agents` under the square it stands on, by list position.
  void rebuild(const std::vector<Ref<SoldierContract>>& agents);

  // The list positions filed in the squares that reach within `range` metres (across the
  // ground) of `position`: every soldier nearer than `range` when filed is among them. In no
  // particular order.
  const std::vector<int>& near(Vec3 position, float range);

 private:
  struct Entry {
    std::uint64_t square;
    int index;
  };
  static std::uint64_t key(std::int64_t ix, std::int64_t iz);
  static std::int64_t square(float metres);

  std::vector<Entry> filed_;  // by square, then list position
  std::vector<int> found_;
};

}  // namespace outpost
