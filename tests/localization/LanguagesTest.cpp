/*
 * Writes two small tables into the scratch folder and checks which one the system language leads
 * to, and at what moment the choice is made. The choice is process-wide state: Languages::Init, a
 * first look-up and a waking Languages component can each make it, a later Init leaves it alone,
 * and Localization::reset clears it. So each test sets the service's language before the first
 * call that could choose. One key tells the tables apart: it reads Health in DefaultLanguage and
 * itself in ChineseSimplified.
 */
#include "localization/Languages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localization/LocalizationFixture.h"

namespace outpost {
namespace {

class LanguageChoice : public testing::LocalizationFixture {
 protected:
  LanguageChoice() {
    writeTable("DefaultLanguage", "血量 = Health");
    writeTable("ChineseSimplified", "血量 = 血量");
  }
};

TEST_F(LanguageChoice, TheSystemLanguagePicksTheTable) {
  const std::pair<const char*, const char*> cases[] = {
      {"English", "DefaultLanguage"},
      {"Chinese", "ChineseSimplified"},
      {"ChineseSimplified", "ChineseSimplified"},
      {"ChineseTraditional", "ChineseSimplified"},
      {"Japanese", "DefaultLanguage"},
      {"", "DefaultLanguage"},
  };
  // The reset at the top of each round is what lets Init choose again; without it the second case
  // would keep the first one's table.
  for (auto [system, table] : cases) {
    SCOPED_TRACE(system);
    Localization::reset();
    world.services().language = system;
    // Called to discard what was logged so far, so that the exact comparison below sees the lines
    // of Init alone.
    logLines();
    Languages::Init();
    std::vector<std::string> lines;
    for (const LogLine& l : logLines()) lines.push_back(l.text);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"[Languages] Init called.", "LoadLocalization Load",
                                        std::string("[Languages] Language set to: ") + table,
                                        std::string("[Languages] systemLanguage is: ") + system}));
    EXPECT_TRUE(Localization::localizationLoaded);
    EXPECT_TRUE(Languages::isInitLanguages);
  }
}

TEST_F(LanguageChoice, TheLanguageIsChosenOnce) {
  world.services().language = "English";
  Languages::Init();
  world.services().language = "ChineseSimplified";
  Languages::Init();
  // The component is one more chance to choose. A single Init line in the log shows that neither
  // it nor the second call started the choice again.
  world.createObject("L").addComponent<Languages>();
  EXPECT_EQ(countLog(LogLevel::Info, "[Languages] Init called."), 1);
  EXPECT_EQ(Localization::language(), "DefaultLanguage");
}

// Each test starts from a reset: a test after one that chose the language must still get a
// table on its first look-up, whatever order the suite runs in.
TEST_F(LanguageChoice, AResetForgetsTheChoiceSoTheNextLookUpLoadsTheTableAgain) {
  world.services().language = "English";
  Languages::Init();
  Localization::reset();
  EXPECT_FALSE(Languages::isInitLanguages);
  logLines();
  EXPECT_EQ(Localization::Get(nullptr, "血量"), "Health");
  EXPECT_EQ(countLog(LogLevel::Warning), 0);
}

TEST_F(LanguageChoice, TheFirstLookUpAnywhereChoosesTheLanguage) {
  world.services().language = "English";
  EXPECT_EQ(Localization::Get(nullptr, "血量"), "Health");
  EXPECT_TRUE(Languages::isInitLanguages);
}

TEST_F(LanguageChoice, ALanguagesComponentChoosesWhenItWakes) {
  world.services().language = "ChineseTraditional";
  world.createObject("L").addComponent<Languages>();
  EXPECT_EQ(Localization::language(), "ChineseSimplified");
  EXPECT_EQ(Localization::Get("血量"), "血量");
}

}  // namespace
}  // namespace outpost
