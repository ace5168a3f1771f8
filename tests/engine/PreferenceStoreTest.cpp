/*
 * Checks what PreferenceStore gives back after plain writes, aborted transactions, killed
 * processes, a full disk and damaged files, using real SQLite files wherever the file matters.
 * Tests that hold for both kinds of store run through a parameterised fixture; the others open a
 * path in a temporary folder of their own. Crash tests write in a forked child, wait for it to
 * end, and only then open the same path in the parent. Captured log lines are shared by the whole
 * process, so a test that counts them first calls takeCaptured to throw away what came before.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/PreferenceStore.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

using namespace outpost;
using outpost::testing::ScopedEnvironment;
using outpost::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

// "prefs.sqlite3.corrupt-" followed by a UTC stamp such as 20261223T051500Z.
bool looksLikeCorruptName(const std::string& name) {
  const std::string prefix = "prefs.sqlite3.corrupt-";
  // The stamp is 16 characters long, and checking the length first is what makes the fixed
  // positions 8 and 15 below meaningful.
  if (name.size() != prefix.size() + 16 || name.rfind(prefix, 0) != 0) return false;
  const std::string stamp = name.substr(prefix.size());
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    bool digit = stamp[i] >= '0' && stamp[i] <= '9';
    // In 20261223T051500Z index 8 is the T, index 15 the Z and the other 14 are digits. Ranges are
    // not looked at, so a month of 99 would pass.
    if (i == 8 ? stamp[i] != 'T' : i == 15 ? stamp[i] != 'Z' : !digit) return false;
  }
  return true;
}

// Neither 2^30 writes nor one hour is reached inside a test, so writes stay in the log until
// checkpointNow or a normal close.
constexpr WalCheckpointer::Policy kNoBackgroundCheckpoints{1 << 30, std::chrono::hours(1)};

// Binary mode keeps each byte as it is on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file. The stream closes on return, so the bytes have left its buffer before a
// caller opens a store on the path.
void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Keeps the order and drops other levels, so a test can count errors without depending on any
// informational lines around them.
std::vector<LogLine> errorLines(const std::vector<LogLine>& lines) {
  std::vector<LogLine> errors;
  std::copy_if(lines.begin(), lines.end(), std::back_inserter(errors),
               [](const LogLine& line) { return line.level == LogLevel::Error; });
  return errors;
}

// The files in a folder whose names start with prefix, sorted.
std::vector<std::string> namesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  // directory_iterator promises no order. Sorted, a database name comes before the same name with
  // -shm or -wal added, because a prefix sorts first; tests rely on this when they take element 0
  // as the database.
  std::sort(names.begin(), names.end());
  return names;
}

// Polls every millisecond and gives up after 10 seconds. The condition is tried before the
// deadline is looked at, so one that already holds returns true at once.
bool waitUntil(const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Writes to the store at path from a child process that then ends at once, as a killed game
// would: no destructor runs, so the store is never closed or checkpointed.
void writeThenGetKilled(const fs::path& path, const std::function<void(PreferenceStore&)>& writes) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Opened after the fork, in the child alone, because an SQLite connection must not be carried
    // across a fork.
    PreferenceStore store = PreferenceStore::openFile(path, kNoBackgroundCheckpoints);
    writes(store);
    // Leaves without unwinding. A plain return would destroy the store, which closes it, and would
    // let the child carry on with the rest of the test run.
    _exit(0);
  }
  int status = 0;
  // Waiting until the child is gone also means its file locks are released before the caller opens
  // the path again.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // An ASSERT here ends only this helper, not the test that called it. Expectations that fail
  // inside the child are not seen by the parent; just its exit status is.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

enum class StoreKind { InMemory, InFile };

// Runs each TEST_P below once on a store in memory and once on a store in a file, so both must
// behave alike.
class PreferenceStoreKinds : public ::testing::TestWithParam<StoreKind> {
 protected:
  PreferenceStore open() {
    return GetParam() == StoreKind::InMemory ? PreferenceStore::openInMemory()
                                             : PreferenceStore::openFile(folder_ / "prefs.sqlite3");
  }
  // gtest builds a new fixture for each test, so no two tests share a file. The folder also
  // outlives the store, which is a local of the test body.
  TempFolder folder_;
};

INSTANTIATE_TEST_SUITE_P(Both, PreferenceStoreKinds,
                         ::testing::Values(StoreKind::InMemory, StoreKind::InFile),
                         [](const auto& info) {
                           // Becomes the end of the test name, where gtest accepts only letters,
                           // digits and underscores.
                           return info.param == StoreKind::InMemory ? "InMemory" : "InFile";
                         });

// All values of a type go to one key, so this also shows that each write replaces the one before.
TEST_P(PreferenceStoreKinds, each_type_reads_back_exactly_what_was_written) {
  PreferenceStore store = open();
  const std::int32_t ints[] = {0,
                               1,
                               -1,
                               200,
                               std::numeric_limits<std::int32_t>::max(),
                               std::numeric_limits<std::int32_t>::min()};
  for (std::int32_t value : ints) {
    store.writeInt("int", value);
    EXPECT_EQ(store.readInt("int"), value);
  }
  const float floats[] = {
      0.0f,     -0.0f,    0.1f,    0.5f,     100.0f,
      -3.25f,   FLT_MIN,  FLT_MAX, -FLT_MAX, std::numeric_limits<float>::denorm_min(),
      INFINITY, -INFINITY};
  for (float value : floats) {
    store.writeFloat("float", value);
    float back = store.readFloat("float");
    // Compares the bits, since == would accept 0.0 for -0.0. NaN is left out of the list because
    // it does not come back as itself.
    EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << value << " read back as " << back;
  }
  // The explicit length 10 counts 3 letters, the nul and 6 more letters; without it the string
  // would end at the nul. The last text is 64 KiB, far larger than one 4096-byte page.
  const std::string texts[] = {"",
                               "plain",
                               "中文 текст",
                               std::string("nul\0inside", 10),
                               "'); DROP TABLE preferences; --",
                               std::string(64 * 1024, 'x')};
  for (const std::string& value : texts) {
    store.writeText("text", value);
    EXPECT_EQ(store.readText("text"), value);
  }
}

// These reads give no sign that the key is missing, so a caller cannot tell it from a stored zero
// or empty text.
TEST_P(PreferenceStoreKinds, a_key_never_written_reads_as_the_zero_of_each_type) {
  PreferenceStore store = open();
  EXPECT_EQ(store.readInt("TotalCash"), 0);
  EXPECT_EQ(store.readFloat("Volume"), 0.0f);
  EXPECT_EQ(store.readText("sysString"), "");
}

TEST_P(PreferenceStoreKinds, a_value_read_through_another_type_reads_as_zero) {
  PreferenceStore store = open();
  // Values another type could easily be coaxed into: SQLite itself would convert all of them.
  store.writeInt("int", 1);
  // A whole number on purpose: stored without its type, 2.0 could pass for the integer 2.
  store.writeFloat("float", 2.0f);
  store.writeText("text", "5");
  // The six reads cover each written type through both of the other two.
  EXPECT_EQ(store.readFloat("int"), 0.0f);
  EXPECT_EQ(store.readText("int"), "");
  EXPECT_EQ(store.readInt("float"), 0);
  EXPECT_EQ(store.readText("float"), "");
  EXPECT_EQ(store.readInt("text"), 0);
  EXPECT_EQ(store.readFloat("text"), 0.0f);
}

TEST_P(PreferenceStoreKinds, a_key_holds_one_value_so_a_write_of_another_type_replaces_it) {
  PreferenceStore store = open();
  store.writeInt("Volume", 80);
  store.writeFloat("Volume", 0.25f);
  // Reads 0 and not 80, which shows that the float took the integer's place instead of being
  // stored beside it under the same name.
  EXPECT_EQ(store.readInt("Volume"), 0);
  EXPECT_EQ(store.readFloat("Volume"), 0.25f);
  store.writeText("Volume", "loud");
  EXPECT_EQ(store.readFloat("Volume"), 0.0f);
  EXPECT_EQ(store.readText("Volume"), "loud");
}

TEST_P(PreferenceStoreKinds, keys_are_exact_case_sensitive_and_never_part_of_the_sql) {
  PreferenceStore store = open();
  store.writeInt("TotalCash", 500);
  // Near misses of the real key. The length 11 keeps the nul and the x after it; a key cut at the
  // nul would become TotalCash and find 500.
  const std::string others[] = {"totalcash",
                                "TOTALCASH",
                                "TotalCash ",
                                " TotalCash",
                                "TotalCas",
                                std::string("TotalCash\0x", 11),
                                "TotalCash' OR '1'='1",
                                ""};
  for (const std::string& key : others) EXPECT_EQ(store.readInt(key), 0) << key;

  // Has to work as an ordinary key. If its text ever ran as SQL, the DELETE would also remove
  // TotalCash, which is read last and must still be 500.
  const std::string hostile = "x'); DELETE FROM preferences; --";
  store.writeInt(hostile, 7);
  EXPECT_EQ(store.readInt(hostile), 7);
  EXPECT_EQ(store.readInt("TotalCash"), 500);
}

TEST_P(PreferenceStoreKinds, a_nan_is_saved_as_zero) {
  PreferenceStore store = open();
  // Stores a real value first, so the 0 read at the end must come from the NaN write and not from
  // a missing key or a write that was skipped.
  store.writeFloat("Senstivity", 3.0f);
  store.writeFloat("Senstivity", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(store.readFloat("Senstivity"), 0.0f);
}

TEST_P(PreferenceStoreKinds, writes_made_together_are_saved_together_or_not_at_all) {
  PreferenceStore store = open();
  store.writeInt("TotalCash", 5000);
  struct Crash {};
  int writes = 0;
  // Set after the opening balance is written, so the count starts inside the transaction: write 1
  // is TotalCash, write 2 is Gun1 and throws.
  store.setFaultHook([&](std::string_view) {
    if (++writes == 2) throw Crash{};
  });
  EXPECT_THROW(store.writeTogether([&] {
    store.writeInt("TotalCash", store.readInt("TotalCash") - 4000);
    // What the flow reads back inside its transaction is what it wrote.
    EXPECT_EQ(store.readInt("TotalCash"), 1000);
    store.writeInt("Gun1", 1);
  }),
               Crash);
  // The exception passes through writeTogether and takes the first write with it: 5000 became 1000
  // inside, and is 5000 again outside.
  EXPECT_EQ(store.readInt("TotalCash"), 5000);
  EXPECT_EQ(store.readInt("Gun1"), 0);

  store.setFaultHook({});
  // SQLite cannot begin a transaction inside another, so the inner call has to take part in the
  // outer one and still report success.
  EXPECT_TRUE(store.writeTogether([&] {
    store.writeInt("TotalCash", 1000);
    // Joins the transaction around it.
    EXPECT_TRUE(store.writeTogether([&] { store.writeInt("Gun1", 1); }));
  }));
  EXPECT_EQ(store.readInt("TotalCash"), 1000);
  EXPECT_EQ(store.readInt("Gun1"), 1);
}

TEST(PreferenceStore, values_survive_closing_and_reopening_the_file) {
  TempFolder folder;
  const fs::path path = folder / "prefs.sqlite3";
  {
    // The inner scope closes this store before the path is opened again, so the values below can
    // come only from the file.
    PreferenceStore store = PreferenceStore::openFile(path);
    EXPECT_FALSE(store.isInMemory());
    store.writeInt("TotalCash", 4200);
    store.writeFloat("Volume", 75.5f);
    // Text that looks like a number must come back character for character, not pass through a
    // numeric type.
    store.writeText("sysString", "-8584975396854775808");
  }
  PreferenceStore store = PreferenceStore::openFile(path);
  EXPECT_EQ(store.readInt("TotalCash"), 4200);
  EXPECT_EQ(store.readFloat("Volume"), 75.5f);
  EXPECT_EQ(store.readText("sysString"), "-8584975396854775808");
}

TEST(PreferenceStore, a_value_survives_the_game_being_killed_right_after_the_write) {
  TempFolder folder;
  const fs::path path = folder / "prefs.sqlite3";
  writeThenGetKilled(path, [](PreferenceStore& store) {
    store.writeInt("TotalCash", 900);
    store.writeText("sysString", "-1");
  });
  EXPECT_TRUE(fs::exists(folder / "prefs.sqlite3-wal"));  // nothing was checkpointed
  // The child never copied its writes into the main file, so opening has to pick up the committed
  // ones from the -wal file beside it.
  PreferenceStore store = PreferenceStore::openFile(path);
  EXPECT_EQ(store.readInt("TotalCash"), 900);
  EXPECT_EQ(store.readText("sysString"), "-1");
}

// A real kill, between the two halves of a purchase: the log holds the first half, uncommitted.
TEST(PreferenceStore, a_game_killed_inside_a_transaction_keeps_none_of_it) {
  TempFolder folder;
  const fs::path path = folder / "prefs.sqlite3";
  // The temporary store closes at the end of this statement, so 5000 is saved and no connection is
  // open when the process forks.
  PreferenceStore::openFile(path).writeInt("TotalCash", 5000);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PreferenceStore store = PreferenceStore::openFile(path, kNoBackgroundCheckpoints);
    // Fires on the second write, when TotalCash has already been set to 1000 inside the open
    // transaction. SIGKILL cannot be caught, so no cleanup code runs.
    store.setFaultHook([](std::string_view key) {
      if (key == "Gun1") raise(SIGKILL);
    });
    store.writeTogether([&] {
      store.writeInt("TotalCash", 1000);
      store.writeInt("Gun1", 1);
    });
    // Reached only if the hook did not fire; the parent then sees a normal exit and fails its
    // check for SIGKILL.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  PreferenceStore store = PreferenceStore::openFile(path);
  EXPECT_EQ(store.readInt("TotalCash"), 5000);
  EXPECT_EQ(store.readInt("Gun1"), 0);
}

// A full disk, made real by a file size limit: the log grows no further.
TEST(PreferenceStore, a_full_disk_logs_one_line_for_its_failures_and_one_when_saving_works_again) {
  TempFolder folder;
  const fs::path path = folder / "prefs.sqlite3";
  PreferenceStore store = PreferenceStore::openFile(path, kNoBackgroundCheckpoints);
  store.writeInt("TotalCash", 10);
  // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
  // error that SQLite can report.
  const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  // Sets the limit to the log's present size, so any growth fails. Only the soft limit drops; the
  // hard one stays, which is what allows the old value to be put back later.
  const rlimit full{rlim_t(fs::file_size(folder / "prefs.sqlite3-wal")), limit.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
  // Empties the capture, so the count below covers the 20 failing writes and the reads between
  // them.
  LogSinks::get().takeCaptured();
  for (int i = 0; i < 20; ++i) {
    store.writeText("probe", std::string(2000, char('a' + i % 26)));
    EXPECT_EQ(store.readInt("TotalCash"), 10);  // reading still works, and is no reason to log
  }
  std::vector<LogLine> lines = LogSinks::get().takeCaptured();
  // The limit and the signal handler belong to the whole process, so both are put back before the
  // assertions on the log, which could end the test early.
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  std::signal(SIGXFSZ, ignored);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_NE(lines[0].text.find("could not save 'probe'"), std::string::npos) << lines[0].text;
  // None of the 20 attempts was saved, so the key still reads as never written.
  EXPECT_EQ(store.readText("probe"), "");

  // The first write that works logs the recovery; the second must add nothing, hence the single
  // line expected below.
  store.writeInt("TotalCash", 20);
  store.writeInt("TotalCash", 30);
  lines = LogSinks::get().takeCaptured();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "preferences: saving works again");
  // Reads through a second connection while the first is still open, so 30 must have been
  // committed and not just be known to `store`.
  EXPECT_EQ(PreferenceStore::openFile(path).readInt("TotalCash"), 30);
}

TEST(PreferenceStore, writes_wait_in_the_log_until_a_checkpoint_copies_them) {
  TempFolder folder;
  const fs::path path = folder / "prefs.sqlite3";
  PreferenceStore store = PreferenceStore::openFile(path, kNoBackgroundCheckpoints);
  // More log pages than SQLite's own automatic checkpoint lets pass (1000).
  constexpr int writes = 1200;
  for (int i = 0; i < writes; ++i)
    store.writeText("probe", "checkpoint-probe-" + std::to_string(i));
  // Looks in the main file only, not in the -wal file, so a probe found here would mean that
  // something had already copied pages over.
  EXPECT_EQ(readBytes(path).find("checkpoint-probe-"), std::string::npos)
      << "a checkpoint ran during the writes";

  // The work may finish after this call returns, so the test waits for the counter before it looks
  // at the file.
  store.checkpointNow();
  ASSERT_TRUE(waitUntil([&] { return store.checkpointsCompleted() >= 1; }));
  // Searches for the last value, checkpoint-probe-1199, because every write went to the same key
  // and earlier values need not remain.
  EXPECT_NE(readBytes(path).find("checkpoint-probe-" + std::to_string(writes - 1)),
            std::string::npos);
}

TEST(PreferenceStore, the_background_checkpoint_follows_enough_writes_or_enough_time) {
  struct Case {
    const char* name;
    WalCheckpointer::Policy policy;
    int writes;
  };
  // Each case puts the other trigger out of reach: three writes against an hour, then 20 ms
  // against 2^30 writes. A checkpoint within the 10 second wait can therefore come only from the
  // trigger under test.
  const Case cases[] = {
      {"after three writes", {3, std::chrono::hours(1)}, 3},
      {"after a short time", {1 << 30, std::chrono::milliseconds(20)}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const fs::path path = folder / "prefs.sqlite3";
    PreferenceStore store = PreferenceStore::openFile(path, c.policy);
    for (int i = 0; i < c.writes; ++i) store.writeText("probe", "timed-probe-" + std::to_string(i));
    ASSERT_TRUE(waitUntil([&] { return store.checkpointsCompleted() >= 1; }));
    // The newest value must have been copied: timed-probe-2 in the first case, timed-probe-0 in
    // the second.
    EXPECT_NE(readBytes(path).find("timed-probe-" + std::to_string(c.writes - 1)),
              std::string::npos);
  }
}

// Bytes of a real store file holding a few values, with its table page overwritten.
std::string damagedDatabaseBytes(const fs::path& scratch) {
  {
    // Closed at the end of this scope, so the values are in the main file when it is read and not
    // still in a log.
    PreferenceStore store = PreferenceStore::openFile(scratch);
    store.writeInt("TotalCash", 123);
    store.writeText("sysString", "-1");
  }
  std::string bytes = readBytes(scratch);
  // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value; the
  // check below then keeps the fill inside the string.
  EXPECT_GE(bytes.size(), 8192u);
  // Bytes 0 to 4095 hold the header page and stay whole, so the file still opens as SQLite; 4096
  // to 8191 are the second page, which holds the table.
  if (bytes.size() >= 8192) std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\x5a');
  return bytes;
}

TEST(PreferenceStore, a_corrupt_file_is_reported_once_moved_aside_and_replaced_by_a_fresh_one) {
  TempFolder scratch;
  // 15 characters and the closing nul, 16 bytes in all. With the 4080 that follow in the second
  // case it makes exactly one 4096-byte page.
  std::string header("SQLite format 3\0", 16);
  // The damage sits deeper in each case: no valid header, a valid first 16 bytes only, then a
  // whole header page over a broken table.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"garbage bytes", std::string(4096, '\x9c')},
      {"a database header over garbage", header + std::string(4080, '\x01')},
      {"a database with a damaged table page", damagedDatabaseBytes(scratch / "scratch.sqlite3")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const fs::path path = folder / "prefs.sqlite3";
    writeBytes(path, c.bytes);
    LogSinks::get().takeCaptured();
    {
      PreferenceStore store = PreferenceStore::openFile(path);
      auto errors = errorLines(LogSinks::get().takeCaptured());
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].text.find(path.string()), std::string::npos) << errors[0].text;

      // Sorted, the database comes first and any companion files SQLite made follow it.
      auto aside = namesStartingWith(folder.path(), "prefs.sqlite3.corrupt-");
      ASSERT_GE(aside.size(), 1u);
      EXPECT_TRUE(looksLikeCorruptName(aside[0])) << aside[0];
      for (std::size_t i = 1; i < aside.size(); ++i)
        EXPECT_TRUE(aside[i] == aside[0] + "-shm" || aside[i] == aside[0] + "-wal") << aside[i];
      // The old file must be moved and not rewritten, so whatever it held can still be examined.
      EXPECT_EQ(readBytes(folder / aside[0]), c.bytes);

      EXPECT_FALSE(store.isInMemory());
      EXPECT_EQ(store.readInt("TotalCash"), 0);
      store.writeInt("TotalCash", 77);
    }
    // The first store is closed by now. The replacement has to be a lasting database that opens
    // again without a second report.
    EXPECT_EQ(PreferenceStore::openFile(path).readInt("TotalCash"), 77);
    EXPECT_TRUE(errorLines(LogSinks::get().takeCaptured()).empty());
  }
}

// 400 values over many pages; one page in the middle is overwritten. Only its values are lost.
TEST(PreferenceStore, a_partly_damaged_file_keeps_every_value_that_can_still_be_read) {
  TempFolder folder;
  const fs::path path = folder / "prefs.sqlite3";
  // Zero padding, as in Key007, makes text order match number order, so Key000 and Key399 lie at
  // the two ends of the key range.
  auto keyOf = [](int i) {
    char key[16];
    std::snprintf(key, sizeof key, "Key%03d", i);
    return std::string(key);
  };
  {
    PreferenceStore store = PreferenceStore::openFile(path);
    store.writeTogether([&] {
      for (int i = 0; i < 400; ++i) store.writeText(keyOf(i), std::string(60, char('a' + i % 26)));
    });
  }
  std::string bytes = readBytes(path);
  const std::size_t pages = bytes.size() / 4096;
  ASSERT_GE(pages, 10u);
  // With 12 pages this is page 6 counted from zero, bytes 24576 to 28671. The middle is far from
  // the header page at the front.
  const std::size_t damaged = pages / 2;
  std::fill(bytes.begin() + std::ptrdiff_t(damaged * 4096),
            bytes.begin() + std::ptrdiff_t((damaged + 1) * 4096), '\x5a');
  writeBytes(path, bytes);
  LogSinks::get().takeCaptured();

  PreferenceStore store = PreferenceStore::openFile(path);
  const auto errors = errorLines(LogSinks::get().takeCaptured());
  ASSERT_EQ(errors.size(), 1u);
  int kept = 0;
  // Each stored text is 60 characters long, so an empty result can only mean a lost key.
  for (int i = 0; i < 400; ++i) kept += store.readText(keyOf(i)).empty() ? 0 : 1;
  // At least one value must be lost, or the damage hit nothing, but fewer than 100 of the 400.
  EXPECT_GT(kept, 300);
  EXPECT_LT(kept, 400);
  // The number in the message has to equal the number this test counted, not merely be plausible.
  EXPECT_NE(errors[0].text.find("started a fresh one with the " + std::to_string(kept) +
                                " values that could still be read"),
            std::string::npos)
      << errors[0].text;
  EXPECT_EQ(store.readText(keyOf(0)), std::string(60, 'a'));
  // 399 % 26 is 9, so the text is 60 times the letter j.
  EXPECT_EQ(store.readText(keyOf(399)), std::string(60, char('a' + 399 % 26)));
  const auto aside = namesStartingWith(folder.path(), "prefs.sqlite3.corrupt-");
  ASSERT_FALSE(aside.empty());
  EXPECT_TRUE(looksLikeCorruptName(aside[0])) << aside[0];
  EXPECT_EQ(PreferenceStore::openFile(path).readText(keyOf(399)), store.readText(keyOf(399)));
}

TEST(PreferenceStore, two_corrupt_files_in_one_second_are_both_kept) {
  TempFolder folder;
  const fs::path path = folder / "prefs.sqlite3";
  // Different fill bytes let the two files be told apart once they have been renamed.
  const std::string first(4096, '\x11');
  const std::string second(4096, '\x22');
  writeBytes(path, first);
  PreferenceStore::openFile(path);
  // Overwrites the fresh database that the previous line left at the path, so the next open finds
  // damage again, usually within the same second.
  writeBytes(path, second);
  PreferenceStore::openFile(path);
  LogSinks::get().takeCaptured();

  auto aside = namesStartingWith(folder.path(), "prefs.sqlite3.corrupt-");
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> kept{readBytes(folder / aside[0]), readBytes(folder / aside[1])};
  // Looks for each content in either file, since the test does not fix which of the two names
  // sorts first.
  EXPECT_NE(std::find(kept.begin(), kept.end(), first), kept.end());
  EXPECT_NE(std::find(kept.begin(), kept.end(), second), kept.end());
}

TEST(PreferenceStore, the_log_of_a_corrupt_file_goes_aside_with_it_instead_of_being_reset) {
  TempFolder folder;
  const fs::path path = folder / "prefs.sqlite3";
  PreferenceStore::openFile(path).writeInt("TotalCash", 10);  // closed, so fully checkpointed
  // The log now holds the table page but not the header page, so the damage below shows.
  writeThenGetKilled(path, [](PreferenceStore& store) { store.writeInt("Gun3", 1); });
  ASSERT_TRUE(fs::exists(folder / "prefs.sqlite3-wal"));
  // Copied before the store is opened again, to have the original log to compare with at the end.
  const std::string log = readBytes(folder / "prefs.sqlite3-wal");
  // Two pages, enough to cover both the header page and the table page.
  const std::string damaged(8192, '\x9c');
  writeBytes(path, damaged);
  LogSinks::get().takeCaptured();

  PreferenceStore store = PreferenceStore::openFile(path);
  EXPECT_EQ(errorLines(LogSinks::get().takeCaptured()).size(), 1u);
  // Gun3 was committed in the old log, but that log belongs to the damaged database and must not
  // be replayed into the new one.
  EXPECT_EQ(store.readInt("Gun3"), 0);
  auto aside = namesStartingWith(folder.path(), "prefs.sqlite3.corrupt-");
  // Sorted, the bare name comes first, then -shm, then -wal.
  ASSERT_EQ(aside.size(), 3u);  // the database, its log and its shared-memory index
  EXPECT_EQ(aside[1], aside[0] + "-shm");
  EXPECT_EQ(aside[2], aside[0] + "-wal");
  EXPECT_EQ(readBytes(folder / aside[0]), damaged);
  EXPECT_EQ(readBytes(folder / aside[2]), log);
}

TEST(PreferenceStore, an_empty_file_is_a_new_database_not_a_corrupt_one) {
  TempFolder folder;
  const fs::path path = folder / "prefs.sqlite3";
  // Leaves a file of zero bytes, which SQLite takes for a database that has not been written to
  // yet.
  writeBytes(path, "");
  LogSinks::get().takeCaptured();
  PreferenceStore store = PreferenceStore::openFile(path);
  store.writeInt("TotalCash", 5);
  EXPECT_EQ(store.readInt("TotalCash"), 5);
  EXPECT_TRUE(errorLines(LogSinks::get().takeCaptured()).empty());
  EXPECT_TRUE(namesStartingWith(folder.path(), "prefs.sqlite3.corrupt-").empty());
}

TEST(PreferenceStore, a_location_that_cannot_hold_a_database_is_reported_and_kept_in_memory) {
  const struct {
    const char* name;
    // Sets up the obstacle inside the given folder, if it needs one, and returns the path to open.
    std::function<fs::path(const TempFolder&)> prepare;
  } cases[] = {
      {"a folder where the file should be",
       [](const TempFolder& f) {
         fs::create_directory(f / "prefs.sqlite3");
         return f / "prefs.sqlite3";
       }},
      {"a folder that does not exist",
       [](const TempFolder& f) { return f / "missing" / "prefs.sqlite3"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const fs::path path = c.prepare(folder);
    // True in the first case and false in the second. The same answer is expected afterwards, so
    // the store may neither replace the folder nor create one at the path.
    const bool wasFolder = fs::is_directory(path);
    LogSinks::get().takeCaptured();

    PreferenceStore store = PreferenceStore::openFile(path);
    EXPECT_EQ(errorLines(LogSinks::get().takeCaptured()).size(), 1u);
    EXPECT_TRUE(store.isInMemory());
    store.writeInt("TotalCash", 9);
    EXPECT_EQ(store.readInt("TotalCash"), 9);
    // With no file behind the store there is nothing to copy, but the call must still be allowed.
    store.checkpointNow();
    EXPECT_EQ(fs::is_directory(path), wasFolder);
    // Two levels up exists in both cases: the parent of the test folder in the first, the test
    // folder itself in the second. Listing path.parent_path() would throw in the second, where
    // that folder is missing.
    EXPECT_TRUE(
        namesStartingWith(path.parent_path().parent_path(), "prefs.sqlite3.corrupt-").empty());
    EXPECT_TRUE(namesStartingWith(folder.path(), "prefs.sqlite3.corrupt-").empty());
  }
}

TEST(PreferenceStore, the_default_path_is_in_the_user_data_folder_which_it_creates) {
  TempFolder folder;
  const std::string home = (folder / "home").string();
  const std::string data = (folder / "data").string();
  const fs::path fromHome = fs::path(home) / ".local/share/outpost-strike/prefs.sqlite3";
  const struct {
    const char* name;
    // nullopt stands for a variable that is not set at all, a separate case from one set to an
    // empty string.
    std::optional<std::string> xdgDataHome;
    fs::path expected;
  } cases[] = {
      {"XDG_DATA_HOME set", data, fs::path(data) / "outpost-strike/prefs.sqlite3"},
      {"XDG_DATA_HOME unset", std::nullopt, fromHome},
      {"XDG_DATA_HOME empty", std::string(), fromHome},
      {"XDG_DATA_HOME relative, which the rules say to ignore", std::string("relative/data"),
       fromHome},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnvironment environment;
    environment.set("HOME", home);
    environment.set("XDG_DATA_HOME", c.xdgDataHome);
    EXPECT_EQ(PreferenceStore::defaultPath(), c.expected);
    // Asking for the path must also create its folder. The three cases that fall back to HOME
    // share one, so the first creates it and the next two find it there.
    EXPECT_TRUE(fs::is_directory(c.expected.parent_path()));
  }
}

}  // namespace
