// Remembers which colliders are inside which triggers from one step to the next, so that each
// entry and each exit is reported once.
#pragma once

#include <cstdint>
#include <vector>

namespace outpost {

class TriggerTracker {
 public:
  struct Change {
    uint32_t trigger = 0;  ///< Slot of the trigger.
    uint32_t other = 0;    ///< Slot of the collider that entered or left.
    bool entered = false;
  };

  static constexpr uint64_t key(uint32_t trigger, uint32_t other) {
    return (uint64_t{trigger} << 32) | other;
  }
  // `inside` holds key() of every pair overlapping now. Changes come in slot order.
  std::vector<Change> update(std::vector<uint64_t> inside);
  // Forgets the pairs of a removed or disabled collider without reporting them.
  void forget(uint32_t slot);

 private:
  std::vector<uint64_t> inside_;  ///< Sorted, unique.
};

}  // namespace outpost
