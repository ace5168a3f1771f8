// A save folder the game may read but not write (restored read-only from a backup, a card
// mounted read-only): the real program reads the progress and warns once that it cannot save.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/core/PreferenceStore.h"
#include "support/ConsolePipe.h"
#include "support/TempFolder.h"

namespace outpost::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(ReadOnlySaveFolder, TheGameReadsTheSavedProgressAndWarnsOnceThatItCannotSave) {
  TempFolder folder;
  const fs::path save = folder / "save";
  fs::create_directories(save);
  const fs::path path = save / "prefs.sqlite3";
  {
    PreferenceStore store = PreferenceStore::openFile(path);
    store.writeInt("TotalCash", 4200);
    store.writeInt("LevelUnlocked", 7);
    store.writeText("sysString", "-8584975396854775808");
  }  // closed: the log is folded in and removed, as after a game that quit
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(save, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  // Permissions do not stop the superuser; the game then runs as nobody.
  const std::string launcher =
      geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";

  const std::vector<json> r = runConsoleScript(
      OUTPOST_SOURCE_ASSETS, "--headless --host none --prefs '" + path.string() + "'",
      "pref get TotalCash int\n"
      "pref get LevelUnlocked int\n"
      "pref get sysString text\n"
      "pref set TotalCash int 1\n"
      "log\n"
      "quit\n",
      launcher);
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[0]["value"], 4200);
  EXPECT_EQ(r[1]["value"], 7);
  EXPECT_EQ(r[2]["value"], "-8584975396854775808");
  EXPECT_EQ(r[3]["value"], 1) << "the run goes on with its changes in memory";
  int warnings = 0;
  for (const json& line : r[4]["value"]) {
    const std::string text = line["text"];
    if (text.find("cannot be written") != std::string::npos) {
      ++warnings;
      EXPECT_EQ(line["level"], "warning");
      EXPECT_NE(text.find("changes made in this run cannot be saved"), std::string::npos) << text;
    }
    EXPECT_NE(line["level"], "error") << text;
  }
  EXPECT_EQ(warnings, 1);

  fs::permissions(save, fs::perms::owner_all, fs::perm_options::add);
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(PreferenceStore::openFile(path).readInt("TotalCash"), 4200);
}

}  // namespace
}  // namespace outpost::testing
