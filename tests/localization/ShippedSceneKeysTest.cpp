// The keys the shipped scenes and templates localize, looked up in both shipped tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "localization/Languages.h"
#include "localization/Localization.h"
#include "support/EngineFixture.h"

namespace outpost {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every Key of a Localize component anywhere in the file's objects and overrides.
void collectKeys(const json& value, std::set<std::string>& keys) {
  // A match does not end the walk: the children are searched as well, since a component's object
  // can hold further objects. The set keeps a key once however many labels share it.
  if (value.is_object()) {
    auto type = value.find("type");
    auto fields = value.find("fields");
    if (type != value.end() && *type == "Localize" && fields != value.end() &&
        fields->contains("Key") && (*fields)["Key"].is_string())
      keys.insert((*fields)["Key"].get<std::string>());
    for (const auto& [name, child] : value.items()) {
      // An override names its field by path. Both the bare "Localize.Key" and one below a child,
      // such as "Panel/Title/Localize.Key", count; the slash keeps out a longer component name
      // that merely ends in Localize.
      const bool overridesKey = name == "Localize.Key" || name.ends_with("/Localize.Key");
      if (overridesKey && child.is_string()) keys.insert(child.get<std::string>());
      collectKeys(child, keys);
    }
  } else if (value.is_array()) {
    for (const json& child : value) collectKeys(child, keys);
  }
}

// Reads the shipped assets instead of a scratch folder, so a failure here means that the data
// lacks an entry. The localization state is reset on both sides because it outlives the test.
class ShippedSceneKeys : public testing::EngineFixture {
 protected:
  ShippedSceneKeys() {
    world.resources() = Resources(OUTPOST_SOURCE_ASSETS);
    Localization::reset();
    Languages::isInitLanguages = true;  // each case sets the language itself
  }
  ~ShippedSceneKeys() override { Localization::reset(); }
};

TEST_F(ShippedSceneKeys, EveryLocalizedLabelOfTheScenesAndTemplatesHasAnEntryInBothTables) {
  // Pairs of file and key, so that a key missing from a table is reported once for each file that
  // uses it.
  std::set<std::pair<std::string, std::string>> keysByFile;
  for (const char* folder : {"scenes", "templates"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(OUTPOST_SOURCE_ASSETS) / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      // Parsing without exceptions gives a discarded value for malformed JSON, which the next line
      // reports with the file's path.
      json file = json::parse(text.str(), nullptr, false);
      ASSERT_FALSE(file.is_discarded()) << entry.path();
      std::set<std::string> keys;
      collectKeys(file, keys);
      for (const std::string& key : keys)
        keysByFile.emplace(std::string(folder) + "/" + entry.path().filename().string(), key);
    }
  }
  // Guards against an empty pass: with no keys found, the loops below would check nothing and
  // succeed.
  ASSERT_FALSE(keysByFile.empty());
  for (const char* language : {"DefaultLanguage", "ChineseSimplified"}) {
    SCOPED_TRACE(language);
    Localization::setLanguage(language);
    // Stops here if the table did not load, instead of reporting every key as missing.
    ASSERT_TRUE(Localization::localizationLoaded);
    for (const auto& [file, key] : keysByFile)
      EXPECT_TRUE(Localization::dictionary.contains(key)) << key << " (" << file << ")";
  }
}

}  // namespace
}  // namespace outpost
