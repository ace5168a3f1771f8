// The game's saved progress: the keys it keeps in the preference store, their types and meaning,
// and the read-add-write every change of the coin balance goes through.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace outpost {

class PreferenceStore;

class SavedProgress {
 public:
  enum class Type { Int, Float, Text };

  // A key converts to its name, so game code passes it straight to the store's reads and writes;
  // absent, it reads as the zero of its type.
  struct Key {
    std::string_view name;
    Type type;
    std::string_view meaning;
    constexpr operator std::string_view() const { return name; }
  };

  static constexpr Key TotalCash{"TotalCash", Type::Int, "the player's coin balance, in coins"};
  static constexpr Key SelectedLevel{"SelectedLevel", Type::Int,
                                     "index of the mission to play, counted from 0"};
  static constexpr Key LevelUnlocked{"LevelUnlocked", Type::Int,
                                     "highest mission index the player may start"};
  static constexpr Key SelectedGun{"SelectedGun", Type::Int,
                                   "menu number of the gun carried into a mission, 0 to 4"};
  static constexpr Key Volume{"Volume", Type::Float,
                              "volume slider position; the output volume is this / 100"};
  // Misspelt in every save already on a device, so it stays misspelt.
  static constexpr Key Senstivity{"Senstivity", Type::Float, "sensitivity slider position"};
  static constexpr Key oneTimeTime{"oneTimeTime", Type::Int,
                                   "1 once the timed reward has stored its first moment"};
  static constexpr Key sysString{"sysString", Type::Text,
                                 "moment the timed reward counts from, in TickStamp form"};
  static constexpr Key totalRewardGet{"totalRewardGet", Type::Int,
                                      "timed rewards collected so far, 0 to 7"};

  // Every key with a fixed name; the gun keys come from gunKey().
  static constexpr std::array<Key, 9> fixedKeys{TotalCash,   SelectedLevel, LevelUnlocked,
                                                SelectedGun, Volume,        Senstivity,
                                                oneTimeTime, sysString,     totalRewardGet};

  // The int key saying whether the gun with that menu number is owned (1 = owned): "Gun" and the
  // number in decimal, "Gun0" for gun 0.
  static std::string gunKey(int gunNumber);

  // Adds a signed amount of coins to TotalCash and returns the new balance. A sum beyond the int
  // range stops at its limit instead of wrapping round to the other sign. Read and write are one
  // transaction, or part of the caller's (PreferenceStore::writeTogether).
  static std::int32_t addCash(PreferenceStore& store, std::int32_t amount);
  // Takes `price` coins if the balance covers it, and saves `alsoSave`'s writes (what was bought)
  // in the same transaction, so that no crash takes the coins without giving the goods. Whether
  // it was paid.
  static bool spendCash(PreferenceStore& store, std::int32_t price,
                        const std::function<void()>& alsoSave = {});

  SavedProgress() = delete;
};

}  // namespace outpost
