/*
 * Holds the one table of the current language in static state shared by the whole process.
 * Choosing a language drops the loaded mark, reads the new file into the dictionary and has each
 * registered element look its key up again. Look-ups that name an object first make sure a
 * language has been chosen, which leads back into setLanguage on the first call. A failed load
 * leaves the table empty and the mark off, so look-ups return their keys.
 */
#include "localization/Localization.h"

#include <optional>
#include <string_view>

#include "localization/Languages.h"
#include "localization/LocalizationTableReader.h"
#include "localization/Localize.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"

namespace outpost {

std::string Localization::filePath = "Localization/";
Localization::Dictionary Localization::dictionary;
bool Localization::localizationLoaded = false;
std::string Localization::currentLanguage = "Example";
std::vector<Ref<SceneObject>> Localization::localizeObjects;

namespace {

// Table files are text resources; on disk they carry this extension.
constexpr std::string_view kTableExtension = ".txt";
}  // namespace

// ---------------------------------------------------------------- Dictionary

const std::string* Localization::Dictionary::find(const std::string& key) const {
  auto it = index_.find(key);
  // The returned pointer goes into the entries vector, so it holds only until a new pair is added
  // or the table is cleared.
  return it == index_.end() ? nullptr : &entries_.at(it->second).second;
}

void Localization::Dictionary::set(const std::string& key, std::string value) {
  if (auto it = index_.find(key); it != index_.end()) {
    entries_.at(it->second).second = std::move(value);
    return;
  }
  // The size before the append is the position the new pair will get, so the index is filled
  // first. Positions stay right because pairs are never removed singly.
  index_.emplace(key, entries_.size());
  entries_.emplace_back(key, std::move(value));
}

void Localization::Dictionary::clear() {
  entries_.clear();
  index_.clear();
}

// ---------------------------------------------------------------- table

void Localization::setLanguage(std::string name) {
  currentLanguage = std::move(name);
  // Without this, LoadLocalization would return early and keep the old language's table.
  localizationLoaded = false;
  Load();
  // A copy: filling an element may register more objects.
  const std::vector<Ref<SceneObject>> objects = localizeObjects;
  for (const Ref<SceneObject>& ref : objects) {
    SceneObject* object = ref.get();
    if (!object) continue;
    Localize* localize = object->getComponent<Localize>();
    if (!localize) continue;
    // One broken element must not keep the others in the old language.
    object->world().guarded(localize, "LoadKey", [&] { localize->LoadKey(); });
  }
}

void Localization::Load() {
  LoadLocalization();
}

void Localization::LoadLocalization() {
  log::info("LoadLocalization Load");
  if (localizationLoaded) return;
  // Cleared before the file is looked for, so a missing table never leaves texts of the previous
  // language behind. For ChineseSimplified the file is Localization/ChineseSimplified.txt.
  dictionary.clear();
  const std::string path = filePath + currentLanguage;
  World* world = World::currentOrNull();
  std::optional<std::string> text;
  // Resources belong to the world, so without one the load ends like a missing file.
  if (world) text = world->resources().readText(path + std::string(kTableExtension));
  if (!text) {
    log::warning("[Localization] Localization not found: " + path);
    return;
  }
  LocalizationTableReader::read(*text, path + std::string(kTableExtension), dictionary);
  localizationLoaded = true;
}

// ---------------------------------------------------------------- look-ups

std::string Localization::Get(const std::string& key) {
  if (!localizationLoaded) {
    log::warning("[Localization] Localization hasn't been loaded yet.");
    return key;
  }
  const std::string* value = dictionary.find(key);
  if (!value) {
    log::warning("[Localization] Could not find the key " + key);
    return key;
  }
  return *value;
}

std::string Localization::Get(const SceneObject*, const std::string& key) {
  Languages::Init();
  return Get(key);
}

void Localization::Set(const std::string& key, std::string value) {
  // The table is loaded first because a later load would clear the dictionary and lose the value
  // set here.
  if (!localizationLoaded) Load();
  dictionary.set(key, std::move(value));
}

void Localization::reset() {
  filePath = "Localization/";
  dictionary.clear();
  localizationLoaded = false;
  currentLanguage = "Example";
  localizeObjects.clear();
  // The language choice belongs to the same start state: left set, the next look-up would find
  // the table gone and never load it again.
  Languages::isInitLanguages = false;
}

}  // namespace outpost
