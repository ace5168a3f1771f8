/*
 * Pins down the saved-progress contract: key names and types, the naming of gun keys, and cash
 * arithmetic that saturates instead of wrapping. The key test compares a hand-written table with
 * the declared list in both directions. The cash tests run against fresh in-memory stores and
 * check the returned balance, the stored balance and the log together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>

#include "modes/SavedProgress.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/PreferenceStore.h"

using namespace outpost;

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Saves already on devices use these names and types; a rename would lose them.
TEST(SavedProgress, keys_keep_the_names_and_types_existing_saves_use) {
  using T = SavedProgress::Type;
  const struct {
    SavedProgress::Key key;
    const char* name;
    T type;
  } cases[] = {
      {SavedProgress::TotalCash, "TotalCash", T::Int},
      {SavedProgress::SelectedLevel, "SelectedLevel", T::Int},
      {SavedProgress::LevelUnlocked, "LevelUnlocked", T::Int},
      {SavedProgress::SelectedGun, "SelectedGun", T::Int},
      {SavedProgress::Volume, "Volume", T::Float},
      {SavedProgress::Senstivity, "Senstivity", T::Float},
      {SavedProgress::oneTimeTime, "oneTimeTime", T::Int},
      {SavedProgress::sysString, "sysString", T::Text},
      {SavedProgress::totalRewardGet, "totalRewardGet", T::Int},
  };
  // Collecting the names in a set drops duplicates, so a size below that of fixedKeys reveals a
  // repeated name.
  std::set<std::string_view> listed;
  for (const auto& key : SavedProgress::fixedKeys) listed.insert(key.name);
  EXPECT_EQ(listed.size(), SavedProgress::fixedKeys.size()) << "a key is listed twice";
  // Equal sizes, together with the lookup of each row below, mean the two lists hold the same
  // names. A newly declared key therefore fails here until it gets a row in the table.
  EXPECT_EQ(listed.size(), std::size(cases));
  for (const auto& c : cases) {
    EXPECT_EQ(c.key.name, c.name);
    EXPECT_EQ(c.key.type, c.type) << c.name;
    EXPECT_FALSE(c.key.meaning.empty()) << c.name;
    EXPECT_EQ(listed.count(c.name), 1u) << c.name;
  }
}

// The number has no padding or separators, so 10 gives "Gun10" and 123 gives "Gun123".
TEST(SavedProgress, a_gun_key_is_gun_and_the_number_in_plain_decimal) {
  const struct {
    int gun;
    const char* key;
  } cases[] = {{0, "Gun0"}, {4, "Gun4"}, {5, "Gun5"}, {10, "Gun10"}, {123, "Gun123"}};
  for (const auto& c : cases) EXPECT_EQ(SavedProgress::gunKey(c.gun), c.key);
}

TEST(SavedProgress, add_cash_adds_the_signed_amount_and_stops_at_the_int_limits) {
  // Saturation means the exact sum does not fit: kMax - 100 + 200 would be 100 too high and stops
  // at kMax with a warning. Landing exactly on a limit, as kMax - 200 + 200 does, is an ordinary
  // result and logs nothing.
  const struct {
    const char* name;
    std::int32_t before;
    std::int32_t amount;
    std::int32_t after;
    bool saturates;
  } cases[] = {
      {"mission won", 0, 200, 200, false},
      {"gun bought with exactly its price", 4000, -4000, 0, false},
      {"debit below zero is the caller's check, not ours", 100, -200, -100, false},
      {"just reaches the top", kMax - 200, 200, kMax, false},
      {"passes the top", kMax - 100, 200, kMax, true},
      {"at the top, adding more", kMax, kMax, kMax, true},
      {"at the top, spending", kMax, -1, kMax - 1, false},
      {"passes the bottom", kMin + 100, -200, kMin, true},
      {"at the bottom, spending more", kMin, kMin, kMin, true},
      {"at the bottom, earning", kMin, 1, kMin + 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PreferenceStore store = PreferenceStore::openInMemory();
    store.writeInt(SavedProgress::TotalCash, c.before);
    // Discards lines captured earlier, so that the count below belongs to this row alone.
    LogSinks::get().takeCaptured();
    EXPECT_EQ(SavedProgress::addCash(store, c.amount), c.after);
    EXPECT_EQ(store.readInt(SavedProgress::TotalCash), c.after);
    auto lines = LogSinks::get().takeCaptured();
    EXPECT_EQ(lines.size(), c.saturates ? 1u : 0u);
    // EXPECT does not stop the test, so the emptiness check keeps lines[0] from being read when
    // the warning is absent.
    if (c.saturates && !lines.empty()) {
      EXPECT_EQ(lines[0].level, LogLevel::Warning);
    }
  }
}

// A missing balance counts as 0, and the second call builds on what the first one stored: 0 + 500
// = 500, then 500 + 600 = 1100.
TEST(SavedProgress, add_cash_on_a_fresh_store_starts_from_zero) {
  PreferenceStore store = PreferenceStore::openInMemory();
  EXPECT_EQ(SavedProgress::addCash(store, 500), 500);
  EXPECT_EQ(SavedProgress::addCash(store, 600), 1100);
}

}  // namespace
