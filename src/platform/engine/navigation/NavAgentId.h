// Names one agent of a NavCrowd. Slots are reused after removal, generations are not, so an old
// id never reaches the agent that took its slot.
#pragma once

#include <cstdint>

namespace outpost {

struct NavAgentId {
  std::int32_t slot = -1;        // index into the crowd [0, maxAgents), -1 = no agent
  std::uint32_t generation = 0;  // how many agents used this slot before this one

  constexpr bool valid() const { return slot >= 0; }
  constexpr bool operator==(const NavAgentId&) const = default;
};

}  // namespace outpost
