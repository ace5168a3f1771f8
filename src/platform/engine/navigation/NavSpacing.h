// Pushes apart crowd agents that stand inside one another, however many press together: Detour
// answers only the six nearest neighbours of an agent, so a throng heading for one point packs
// ever tighter, and agents held against the same wall corner end up exactly on top of each other.
#pragma once

#include <cstdint>
#include <vector>

namespace outpost {

class NavSpacing {
 public:
  struct Body {
    int slot;      // crowd slot; decides which way two bodies on one spot part
    float x, z;    // metres, world space
    float radius;  // metres [> 0]
    bool holding;  // stands its ground (has arrived, or has nowhere to go): walkers move round it
  };
  struct Push {
    float x = 0, z = 0;  // metres
  };

  // For each body, in the order given, the move that takes it out of every body it stands
  // deep inside (nearer than half their two radii): half way when both walk or both hold,
  // all the way when only the other one holds, not at all when only it holds. At most its own
  // radius long. Bodies on the very same spot part in a direction chosen from their slots.
  const std::vector<Push>& resolve(const std::vector<Body>& bodies);

 private:
  struct Entry {
    std::uint64_t cell;
    int body;
  };
  std::uint64_t cellKey(std::int64_t ix, std::int64_t iz) const;
  std::int64_t cellIndex(float metres) const;
  // Adds to both bodies' pushes the moves that part them, if they stand deep inside each other.
  void part(const std::vector<Body>& bodies, int first, int second);

  float cell_ = 1;  // metres; twice the widest radius, so overlapping bodies share or touch cells
  std::vector<Entry> grid_;
  std::vector<Push> pushes_;
};

}  // namespace outpost
