/*
 * Changes the coin balance inside store transactions. spendCash pays through addCash with a
 * negative amount, so earning and spending share the same range check.
 */
#include "modes/SavedProgress.h"

#include <algorithm>
#include <limits>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/PreferenceStore.h"

namespace outpost {

std::string SavedProgress::gunKey(int gunNumber) {
  return "Gun" + std::to_string(gunNumber);
}

std::int32_t SavedProgress::addCash(PreferenceStore& store, std::int32_t amount) {
  constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
  std::int32_t kept = 0;
  // The read and the write in one transaction, and in the caller's when it has one.
  store.writeTogether([&] {
    const std::int32_t balance = store.readInt(TotalCash);
    // Added in 64 bits so the sum cannot overflow before the clamp: 2147483600 + 200 gives
    // 2147483800, which is kept as 2147483647.
    const std::int64_t sum = std::int64_t(balance) + amount;
    kept = static_cast<std::int32_t>(std::clamp(sum, lowest, highest));
    if (kept != sum)
      log::warning("coins: " + std::to_string(balance) + " + " + std::to_string(amount) +
                   " is beyond the int range; the balance stays at " + std::to_string(kept));
    store.writeInt(TotalCash, kept);
  });
  return kept;
}

bool SavedProgress::spendCash(PreferenceStore& store, std::int32_t price,
                              const std::function<void()>& alsoSave) {
  bool paid = false;
  store.writeTogether([&] {
    // This return leaves only the lambda; paid stays false and nothing is written.
    if (store.readInt(TotalCash) < price) return;
    addCash(store, -price);
    // Runs after the deduction in the same transaction, so the purchase is saved with its payment.
    if (alsoSave) alsoSave();
    paid = true;
  });
  return paid;
}

}  // namespace outpost
