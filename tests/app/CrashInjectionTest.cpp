// The real program killed with SIGKILL at random moments while it saves, a hundred times over
// one save file, as a phone killing the game would: every write it acknowledged survives, and
// the database passes its integrity check after every kill.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace outpost::testing {
namespace {

using nlohmann::json;

constexpr int kKills = 100;
constexpr int kMostWritesPerRun = 150;

// One write of the script: the key, and the value it is given.
struct Write {
  std::string key;
  int value;
};

// What a database file holds, read without changing it (no checkpoint, no recovery written).
class SavedFile {
 public:
  explicit SavedFile(const std::string& path) {
    sqlite3_open_v2(("file:" + path + "?mode=ro").c_str(), &db_,
                    SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  }
  ~SavedFile() { sqlite3_close_v2(db_); }
  std::string integrity() { return firstText("PRAGMA integrity_check"); }
  std::string text(const std::string& key) {
    return firstText("SELECT value FROM preferences WHERE key = '" + key + "'");
  }

 private:
  std::string firstText(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    std::string out = "(cannot read: " + std::string(sqlite3_errmsg(db_)) + ")";
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
      out.clear();
      if (sqlite3_step(statement) == SQLITE_ROW)
        if (const unsigned char* t = sqlite3_column_text(statement, 0))
          out = reinterpret_cast<const char*>(t);
    }
    sqlite3_finalize(statement);
    return out;
  }
  sqlite3* db_ = nullptr;
};

TEST(CrashInjection, KilledAtRandomWhileSavingTheGameKeepsEveryAcknowledgedWrite) {
  TempFolder folder;
  const std::string path = (folder / "prefs.sqlite3").string();
  const std::string script = (folder / "script.txt").string();
  std::mt19937 random(25);  // the same moments every run of the suite
  // Coins overwritten with a growing balance, a new key per write beside them: the one shows a
  // lost update, the other a lost insert.
  std::map<std::string, int> acknowledged;
  int lastBalance = 0;
  int next = 0;
  int kills = 0;
  int acknowledgedWrites = 0;
  int losses = 0;
  for (int run = 0; run < kKills; ++run) {
    std::vector<Write> writes;
    {
      std::ofstream out(script);
      for (int i = 0; i < kMostWritesPerRun + 20; ++i) {
        ++next;
        writes.push_back(i % 2 ? Write{"Key" + std::to_string(next), next}
                               : Write{"TotalCash", next});
        out << "pref set " << writes.back().key << " int " << next << "\n";
      }
    }
    ChildProcess game;
    ASSERT_TRUE(game.start(
        {OUTPOST_BINARY, "--headless", "--host", "none", "--prefs", path, "--script", "-"},
        {"OUTPOST_ASSETS=" OUTPOST_SOURCE_ASSETS}, {(folder / "game.log").string(), script, true}));
    const int killAfter = std::uniform_int_distribution<int>(0, kMostWritesPerRun)(random);
    for (int line = 0; line < killAfter; ++line) {
      std::optional<std::string> result = game.readLine();
      ASSERT_TRUE(result) << "the game ended early; see " << (folder / "game.log");
      const json answer = json::parse(*result, nullptr, false);
      ASSERT_EQ(answer.value("ok", false), true) << *result;
      const Write& w = writes.at(std::size_t(line));
      acknowledged[w.key] = w.value;
      if (w.key == "TotalCash") lastBalance = w.value;
      ++acknowledgedWrites;
    }
    // Somewhere inside the next write, or the one after it, or a background checkpoint.
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
    game.kill();
    ASSERT_TRUE(game.waitForExit(30).has_value());
    ++kills;

    SavedFile saved(path);
    ASSERT_EQ(saved.integrity(), "ok") << "after kill " << kills;
    for (const auto& [key, value] : acknowledged) {
      const std::string held = saved.text(key);
      const bool kept = key == "TotalCash" ? !held.empty() && std::stoi(held) >= lastBalance
                                           : held == std::to_string(value);
      if (!kept) {
        ++losses;
        ADD_FAILURE() << "kill " << kills << " lost " << key << " = " << value << " (holds '"
                      << held << "')";
      }
    }
  }
  std::printf("crash injection: %d kills, %d acknowledged writes, %d lost\n", kills,
              acknowledgedWrites, losses);
  RecordProperty("kills", kills);
  RecordProperty("acknowledgedWrites", acknowledgedWrites);
  RecordProperty("losses", losses);
}

}  // namespace
}  // namespace outpost::testing
