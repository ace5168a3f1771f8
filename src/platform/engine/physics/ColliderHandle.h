// Names one collider of a PhysicsWorld. Safe to keep after the collider is gone: the world then
// refuses it, because the slot's generation has moved on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace outpost {

struct ColliderHandle {
  uint32_t slot = 0;        ///< Index in the world's collider table.
  uint32_t generation = 0;  ///< 0 = no collider; each reuse of a slot takes a new generation.

  constexpr explicit operator bool() const { return generation != 0; }
  constexpr bool operator==(const ColliderHandle&) const = default;
  constexpr uint64_t key() const { return (uint64_t{generation} << 32) | slot; }
};

}  // namespace outpost

template <>
struct std::hash<outpost::ColliderHandle> {
  std::size_t operator()(const outpost::ColliderHandle& h) const noexcept {
    return std::hash<uint64_t>{}(h.key());
  }
};
