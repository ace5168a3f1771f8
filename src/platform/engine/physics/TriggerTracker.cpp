/*
 * Finds trigger entries and exits by comparing this step's sorted pair keys with those kept from
 * the last step.
 */
#include "platform/engine/physics/TriggerTracker.h"

#include <algorithm>

namespace outpost {

std::vector<TriggerTracker::Change> TriggerTracker::update(std::vector<uint64_t> inside) {
  std::sort(inside.begin(), inside.end());
  inside.erase(std::unique(inside.begin(), inside.end()), inside.end());
  std::vector<Change> changes;
  auto was = inside_.begin();
  auto now = inside.begin();
  auto emit = [&](uint64_t k, bool entered) {
    changes.push_back({static_cast<uint32_t>(k >> 32), static_cast<uint32_t>(k), entered});
  };
  // Both lists must be sorted and unique for this merge. With 3, 5 before and 5, 8 now, 3 is
  // reported as left, 5 is passed over and 8 is reported as entered.
  while (was != inside_.end() || now != inside.end()) {
    if (now == inside.end() || (was != inside_.end() && *was < *now)) {
      emit(*was++, false);
    } else if (was == inside_.end() || *now < *was) {
      emit(*now++, true);
    } else {
      ++was;
      ++now;
    }
  }
  inside_ = std::move(inside);
  return changes;
}

// The slot may be either half of a key, trigger or other.
void TriggerTracker::forget(uint32_t slot) {
  std::erase_if(inside_, [slot](uint64_t k) {
    return static_cast<uint32_t>(k >> 32) == slot || static_cast<uint32_t>(k) == slot;
  });
}

}  // namespace outpost
