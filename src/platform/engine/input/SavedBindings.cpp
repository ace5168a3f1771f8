/*
 * Keeps bindings as JSON text under one preference key; empty text and text that fromJson rejects
 * both load as the defaults.
 */
#include "platform/engine/input/SavedBindings.h"

namespace outpost {

InputBindings SavedBindings::load(const PreferenceStore& store) {
  std::string text = store.readText(kKey);
  if (text.empty()) return InputBindings::defaults();
  if (auto parsed = InputBindings::fromJson(text)) return *parsed;
  return InputBindings::defaults();
}

void SavedBindings::save(PreferenceStore& store, const InputBindings& bindings) {
  store.writeText(kKey, bindings.toJson());
}

}  // namespace outpost
