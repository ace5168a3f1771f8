#include "localization/Localization.h"

#include <optional>
#include <string_view>

#include "localization/Languages.h"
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
constexpr std::string_view kSeparator = " = ";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A backslash followed by the letter n stands for a line break inside a value.
std::string unescapeLineBreaks(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += value[i];
    }
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------- Dictionary

const std::string* Localization::Dictionary::find(const std::string& key) const {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &entries_.at(it->second).second;
}

void Localization::Dictionary::set(const std::string& key, std::string value) {
  if (auto it = index_.find(key); it != index_.end()) {
    entries_.at(it->second).second = std::move(value);
    return;
  }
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
  dictionary.clear();
  const std::string path = filePath + currentLanguage;
  World* world = World::currentOrNull();
  std::optional<std::string> text;
  if (world) text = world->resources().readText(path + std::string(kTableExtension));
  if (!text) {
    log::warning("[Localization] Localization not found: " + path);
    return;
  }
  parseTable(*text);
  localizationLoaded = true;
}

void Localization::parseTable(const std::string& text) {
  std::string_view rest = text;
  // A decoded text resource does not start with the byte order mark.
  if (rest.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    rest.remove_prefix(kByteOrderMark.size());
  for (;;) {
    const std::size_t lineEnd = rest.find('\n');
    const std::string_view line = rest.substr(0, lineEnd);
    const std::size_t separator = line.find(kSeparator);
    if (separator != std::string_view::npos) {
      std::string key(line.substr(0, separator));
      if (dictionary.contains(key))
        log::warning("[Localization] Identical keys (" + key +
                     ") found while loading localization");
      else
        dictionary.set(key, unescapeLineBreaks(line.substr(separator + kSeparator.size())));
    }
    if (lineEnd == std::string_view::npos) break;
    rest.remove_prefix(lineEnd + 1);
  }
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
