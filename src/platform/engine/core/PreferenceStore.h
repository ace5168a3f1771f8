// The saved key-value store: int, float and text values by key, kept across runs in SQLite.
// Game code reads a value when it needs it and writes it back at once; nothing is cached.
// One thread uses a store (the game thread); only its checkpoints run on a thread of their own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/WalCheckpointer.h"

struct sqlite3;
struct sqlite3_stmt;

namespace outpost {

class PreferenceStore {
 public:
  // A store in the database file at path. A file that is corrupt is reported by one error line,
  // every value that can still be read is copied into a fresh file, and the old one is moved
  // aside as "<path>.corrupt-<UTC time>". A file that can be read but not written (a read-only
  // folder) is read, with one warning that changes cannot be saved. If no file can be used at
  // all, the store keeps its values in memory for this run.
  static PreferenceStore openFile(const std::filesystem::path& path,
                                  WalCheckpointer::Policy checkpoints = {});
  // A store that forgets everything when it is destroyed; what tests use.
  static PreferenceStore openInMemory();

  // $XDG_DATA_HOME/outpost-strike/prefs.sqlite3, else ~/.local/share/outpost-strike/; creates the
  // folder. A folder that cannot be created shows up when openFile reports the path.
  static std::filesystem::path defaultPath();

  PreferenceStore(PreferenceStore&&) noexcept;
  PreferenceStore& operator=(PreferenceStore&&) noexcept;
  ~PreferenceStore();

  // Keys are exact and case-sensitive. Each key holds one value of one type: reading a key that
  // was never written, or that holds another type, gives that type's zero (0, 0.0f, "").
  std::int32_t readInt(std::string_view key) const;
  float readFloat(std::string_view key) const;
  std::string readText(std::string_view key) const;

  // Each write is one committed transaction: the value survives a crash once the call returns.
  // A write that fails (a full disk) leaves the old value; a run of failures logs one error
  // line, and the first write that works after it one line more. A NaN is saved as nothing and
  // so reads back as 0.
  void writeInt(std::string_view key, std::int32_t value);
  void writeFloat(std::string_view key, float value);
  void writeText(std::string_view key, std::string_view value);

  // Runs `changes`, which reads and writes this store, as one transaction: all of its writes
  // are saved or none is. A write that fails, an exception out of `changes` (passed on) or the
  // game dying part-way leaves every key as it was. True when the changes were saved. A call
  // inside `changes` joins the one around it.
  bool writeTogether(const std::function<void()>& changes);

  // For tests that fail a write or end the program at a chosen moment: called after each value
  // is written, before its transaction commits. Empty: no hook.
  using FaultHook = std::function<void(std::string_view key)>;
  void setFaultHook(FaultHook hook) { faultHook_ = std::move(hook); }

  // Asks the background thread to copy the write-ahead log into the database now (the engine
  // does at scene loads); returns at once.
  void checkpointNow();
  // Background checkpoints finished so far; always 0 for a store in memory.
  std::uint64_t checkpointsCompleted() const;

  bool isInMemory() const { return inMemory_; }

 private:
  struct DatabaseCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
  struct Connection;

  struct StoredRow;

  explicit PreferenceStore(Connection connection);
  static Connection connect(const std::string& location);
  static Connection connectInMemory();
  // The values of a file that cannot be written, in memory for this run.
  static PreferenceStore readOnlyCopy(const std::filesystem::path& path, const std::string& why);
  // Every value of the file at path that can still be read, past any damaged pages.
  static std::vector<StoredRow> readableRows(const std::filesystem::path& path);
  // Puts back values read from another database, in one transaction; how many it kept.
  std::size_t restore(const std::vector<StoredRow>& rows);

  // Leaves the read statement on the key's row and returns true when the key has a value; the
  // caller resets the statement.
  bool findValue(std::string_view key) const;
  // Binds the key of a write; the caller binds the value and runs it.
  bool bindWriteKey(std::string_view key);
  void runWrite(std::string_view key);
  bool runControl(const char* sql, std::string_view action);
  void reportReadFailure(std::string_view key) const;
  void reportWriteFailure(std::string_view action, std::string_view key);

  // Declared in this order so that the statements are finalized before the database closes.
  Database db_;
  Statement read_;
  Statement write_;
  std::unique_ptr<WalCheckpointer> checkpointer_;
  bool inMemory_ = true;
  // A failure was reported and nothing has worked since; reads and writes fail apart (a full
  // disk still reads).
  mutable bool readFailing_ = false;
  bool writeFailing_ = false;
  int transactionDepth_ = 0;
  std::vector<std::string> transactionKeys_;  // the first two written, for a failure's line
  bool transactionFailed_ = false;
  FaultHook faultHook_;
};

}  // namespace outpost
