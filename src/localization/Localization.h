// The process-wide localization table: the key-value table file of the current language, and
// look-ups that fall back to the key itself (the game's texts are their own Chinese keys).
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/core/Ref.h"

namespace outpost {

class SceneObject;

class Localization {
 public:
  // Key-value pairs in file order, looked up through a hash index.
  class Dictionary {
   public:
    const std::string* find(const std::string& key) const;
    bool contains(const std::string& key) const { return index_.count(key) > 0; }
    // Replaces the value in place, or adds the pair at the end.
    void set(const std::string& key, std::string value);
    void clear();
    std::size_t size() const { return entries_.size(); }
    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

   private:
    std::vector<std::pair<std::string, std::string>> entries_;
    std::unordered_map<std::string, std::size_t> index_;
  };

  // Resource folder of the table files; a table is the text resource `filePath` + language.
  static std::string filePath;
  static Dictionary dictionary;
  // True once a table file has been read completely.
  static bool localizationLoaded;
  // The current language, which is also the table file's name.
  static std::string currentLanguage;
  // Objects whose Localize component is filled again when the language changes.
  static std::vector<Ref<SceneObject>> localizeObjects;

  static const std::string& language() { return currentLanguage; }
  // Loads the table of `name` and fills the registered objects again.
  static void setLanguage(std::string name);
  static void Load();
  static void LoadLocalization();
  // The table's value for `key`, else `key` itself (with a warning).
  static std::string Get(const std::string& key);
  // The form every caller uses: chooses the language first if nobody has yet.
  static std::string Get(const SceneObject* currentObject, const std::string& key);
  static void Set(const std::string& key, std::string value);

  // Back to the state at process start: no table, language "Example", nothing registered, no
  // language chosen.
  static void reset();
};

}  // namespace outpost
