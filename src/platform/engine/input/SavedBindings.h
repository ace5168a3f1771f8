// Keeps the player's key bindings in the preference store, so a rebinding survives restarts.
#pragma once

#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/input/InputBindings.h"

namespace outpost {

class SavedBindings {
 public:
  // The store key; the game's own keys never use it.
  static constexpr const char* kKey = "InputBindings";
  // The saved bindings laid over the defaults; the defaults when nothing usable is saved.
  static InputBindings load(const PreferenceStore& store);
  static void save(PreferenceStore& store, const InputBindings& bindings);
};

}  // namespace outpost
