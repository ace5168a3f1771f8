/*
 * Feeds hand-written table files to the loader and compares the resulting dictionary and warnings
 * exactly. Most tests write a table, choose a language, drain the log and then look at what a load
 * or a look-up leaves behind. The dictionary, the current language and the loaded flag are static,
 * so a step sees whatever the one before it left; the fixture's reset separates the tests. Around
 * the format rules, the tests cover a missing table, language names with a path in them, caching,
 * keys without an entry and Set.
 */
#include "localization/Localization.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "localization/LocalizationFixture.h"

namespace outpost {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

class LocalizationTable : public testing::LocalizationFixture {
 protected:
  // Clears the loaded flag so that the file is read even when this language was loaded a moment
  // ago, as happens when every format case reuses the name Case.
  void load(const std::string& language) {
    Localization::currentLanguage = language;
    Localization::localizationLoaded = false;
    Localization::LoadLocalization();
  }
};

// One table file and all that must come of it. Entries stand in file order and warnings in the
// order they are logged; both are compared as whole lists, so an extra one fails the case too.
struct FormatCase {
  const char* name;
  std::string file;
  Entries entries;
  std::vector<std::string> warnings;
};

// The warning about line `line` of the test's table.
std::string onLine(int line, const std::string& what) {
  return "[Localization] Localization/Case.txt:" + std::to_string(line) + ": " + what;
}

TEST_F(LocalizationTable, ReadsTableFilesByTheFormatRules) {
  const std::string dup = "[Localization] Identical keys (k) found while loading localization";
  const std::string noSeparator = "no \" = \" between a key and a value; the line is skipped";
  const std::string empty =
      "[Localization] Localization/Case.txt: no entries; every text shows its key";
  // The separator is the first space, equals sign, space in a line, and nothing else is trimmed: "
  // spaced  = v  " gives the key "  spaced " and the value "v  ". A backslash does not escape
  // another, so in a\tb\\nc the second one joins the n as a line break and the first stays. The
  // byte order mark is a separate literal because the a after it would otherwise be read as part
  // of the hex escape. The NUL case passes its length, 13, since a plain literal would end at the
  // NUL.
  const std::vector<FormatCase> cases = {
      {"separator", "免费 = Free", {{"免费", "Free"}}, {}},
      {"value keeps further separators",
       "one = two = three\nx = two = two",
       {{"one", "two = three"}, {"x", "two = two"}},
       {}},
      {"lines without the separator are skipped, each but the empty one with a warning",
       "a=b\na =b\na= b\n\n# note\n=\nok = 1",
       {{"ok", "1"}},
       {onLine(1, noSeparator), onLine(2, noSeparator), onLine(3, noSeparator),
        onLine(5, noSeparator), onLine(6, noSeparator)}},
      {"key and value exactly as written",
       "  spaced  = v  \nKey = 1\nkey = 2\nempty = ",
       {{"  spaced ", "v  "}, {"Key", "1"}, {"key", "2"}, {"empty", ""}},
       {}},
      {"empty key", " = value", {{"", "value"}}, {}},
      {"backslash n is a line break",
       "k = Line1\\nLine2\\n\ntab = a\\tb\\\\nc",
       {{"k", "Line1\nLine2\n"}, {"tab", "a\\tb\\\nc"}},
       {}},
      {"duplicate keys keep the first value",
       "k = first\nother = x\nk = second\nk = third",
       {{"k", "first"}, {"other", "x"}},
       {dup, dup}},
      {"CR LF line ends are dropped, with one warning",
       "a = 1\r\nb = 2\r\n",
       {{"a", "1"}, {"b", "2"}},
       {onLine(1, "lines end in CR LF; the carriage returns are dropped")}},
      {"CR alone does not end a line", "a = 1\rb = 2", {{"a", "1\rb = 2"}}, {}},
      {"last line without a line feed", "a = 1\nb = 2", {{"a", "1"}, {"b", "2"}}, {}},
      {"byte order mark",
       "\xEF\xBB\xBF"
       "a = 1",
       {{"a", "1"}},
       {}},
      {"invalid UTF-8 is refused line by line",
       "a = \xFF\nb = 2\nc = \xE4\xBB",
       {{"b", "2"}},
       {onLine(1, "not valid UTF-8; the line is skipped"),
        onLine(3, "not valid UTF-8; the line is skipped")}},
      {"a NUL byte spoils its line",
       std::string("a = x\0y\nb = 2", 13),
       {{"b", "2"}},
       {onLine(1, "a NUL byte in the line; it is skipped")}},
      {"empty file", "", {}, {empty}},
      {"a file of nothing usable", "garbage\n\n", {}, {onLine(1, noSeparator), empty}},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    writeTable("Case", c.file);
    // Drops the lines of the previous case, so that the warnings compared below belong to this
    // load.
    logLines();
    load("Case");
    EXPECT_TRUE(Localization::localizationLoaded);
    EXPECT_EQ(Localization::dictionary.entries(), c.entries);
    EXPECT_EQ(warnings(), c.warnings);
  }
}

TEST_F(LocalizationTable, AMissingTableLeavesEveryKeyAsItIsAndIsTriedAgain) {
  load("DefaultLanguage");
  // The flag stays false after a failed load, which is what lets the later Load call try the file
  // again.
  EXPECT_FALSE(Localization::localizationLoaded);
  EXPECT_EQ(warnings(), std::vector<std::string>{
                            "[Localization] Localization not found: Localization/DefaultLanguage"});
  EXPECT_EQ(Localization::Get("血量"), "血量");
  EXPECT_EQ(Localization::Get("购买"), "购买");
  // One warning for each look-up and no second "not found": a look-up does not go back to the file
  // by itself.
  EXPECT_EQ(warnings(),
            (std::vector<std::string>{"[Localization] Localization hasn't been loaded yet.",
                                      "[Localization] Localization hasn't been loaded yet."}));
  writeTable("DefaultLanguage", "血量 = Health");
  Localization::Load();
  EXPECT_TRUE(Localization::localizationLoaded);
  EXPECT_EQ(Localization::Get("血量"), "Health");
}

TEST_F(LocalizationTable, ALanguageNameNeverLeadsOutOfTheTableFolder) {
  writeTable("DefaultLanguage", "a = 1");
  writeAsset("secret.txt", "a = 2");
  // The first two names lead to files that exist, the table itself by a detour and one beside the
  // table folder. A failure therefore comes from refusing the name, not from a missing file.
  for (const char* name : {"../Localization/DefaultLanguage", "../secret", "/etc/hostname"}) {
    SCOPED_TRACE(name);
    load(name);
    EXPECT_FALSE(Localization::localizationLoaded);
    EXPECT_EQ(Localization::dictionary.size(), 0u);
  }
}

TEST_F(LocalizationTable, ALoadedTableIsReadOnceUntilTheLanguageChanges) {
  writeTable("DefaultLanguage", "a = 1");
  writeTable("ChineseSimplified", "a = 一");
  Localization::setLanguage("DefaultLanguage");
  // Changes the file behind a table already in memory. If Load read it again, the look-up below
  // would give "changed" instead of "1".
  writeTable("DefaultLanguage", "a = changed");
  logLines();
  Localization::Load();
  EXPECT_EQ(logLines().size(), 1u);  // "LoadLocalization Load" and nothing more
  EXPECT_EQ(Localization::Get("a"), "1");
  Localization::setLanguage("ChineseSimplified");
  EXPECT_EQ(Localization::language(), "ChineseSimplified");
  EXPECT_EQ(Localization::Get("a"), "一");
  // Both tables have the same single key, so the value shows that the new table took over and the
  // size that nothing was added beside it.
  EXPECT_EQ(Localization::dictionary.size(), 1u);
}

TEST_F(LocalizationTable, AKeyWithoutAnEntryReadsAsItselfWithOneWarning) {
  writeTable("DefaultLanguage", "免费 = Free");
  Localization::setLanguage("DefaultLanguage");
  // Drained after the load, so that the one warning expected below can only come from the
  // look-ups.
  logLines();
  EXPECT_EQ(Localization::Get("免费"), "Free");
  EXPECT_EQ(Localization::Get("¥ 6"), "¥ 6");
  EXPECT_EQ(warnings(), std::vector<std::string>{"[Localization] Could not find the key ¥ 6"});
}

TEST_F(LocalizationTable, SetReplacesInPlaceOrAddsAtTheEnd) {
  writeTable("DefaultLanguage", "a = 1\nb = 2");
  Localization::currentLanguage = "DefaultLanguage";
  // Only "a" and "c" are set here, so the "b" in the middle of the expected list proves that the
  // file was read before the first change.
  Localization::Set("a", "one");  // loads the table first
  Localization::Set("c", "three");
  EXPECT_EQ(Localization::dictionary.entries(),
            (Entries{{"a", "one"}, {"b", "2"}, {"c", "three"}}));

  // Without a table Set fills the empty one but does not count as loaded.
  Localization::reset();
  // No file is written for this name. The reset before it emptied the dictionary, so x is the only
  // entry that can be there.
  Localization::currentLanguage = "Missing";
  Localization::Set("x", "y");
  EXPECT_FALSE(Localization::localizationLoaded);
  EXPECT_EQ(Localization::dictionary.entries(), (Entries{{"x", "y"}}));
}

}  // namespace
}  // namespace outpost
