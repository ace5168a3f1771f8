/*
 * Loads both shipped language tables from the source assets and checks the keys, the folder prefix
 * and the line ends that other code relies on. The fixture resets the static Localization before
 * and after each test, so no loaded table carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localization/Languages.h"
#include "localization/Localization.h"
#include "support/EngineFixture.h"

namespace outpost {
namespace {

class ShippedTables : public testing::EngineFixture {
 protected:
  ShippedTables() {
    world.resources() = Resources(OUTPOST_SOURCE_ASSETS);
    Localization::reset();
  }
  ~ShippedTables() override { Localization::reset(); }
};

TEST_F(ShippedTables, BothLanguagesLoadCleanlyAndHoldTheKeysTheCodeAsksFor) {
  const char* codeKeys[] = {"再次点击返回退出游戏", "免费", "购买", "血量", "FilePath"};
  for (const char* language : {"DefaultLanguage", "ChineseSimplified"}) {
    SCOPED_TRACE(language);
    Localization::setLanguage(language);
    // ASSERT returns from the whole test, so a first language that fails to load also ends the
    // pass for the second.
    ASSERT_TRUE(Localization::localizationLoaded);
    for (const char* key : codeKeys) EXPECT_TRUE(Localization::dictionary.contains(key)) << key;
    // The free coin offer's price label is looked up from the already translated word.
    EXPECT_TRUE(Localization::dictionary.contains("¥ " + Localization::Get("免费")));
    // The folder is joined straight to a file name, so its value must end in a slash: "a/" gives
    // "a/x.png".
    const std::string folder = Localization::Get("FilePath");
    EXPECT_TRUE(world.resources().resolve(folder + "x.png").has_value()) << folder;
    EXPECT_EQ(folder.back(), '/');
    for (const auto& [key, value] : Localization::dictionary.entries())
      EXPECT_EQ(value.find('\r'), std::string::npos) << "CR in the value of " << key;
    EXPECT_EQ(countLog(LogLevel::Warning), 0);
  }
}

}  // namespace
}  // namespace outpost
