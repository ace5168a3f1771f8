#include "platform/engine/core/PreferenceStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "platform/engine/core/Log.h"

namespace outpost {

namespace fs = std::filesystem;

namespace {

// The files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// A read must not keep its statement open: an open read pins the log and holds checkpoints back.
struct StatementReset {
  void operator()(sqlite3_stmt* statement) const {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};
using StatementInUse = std::unique_ptr<sqlite3_stmt, StatementReset>;

// An empty view may have no data pointer, which SQLite would take for NULL.
const char* textData(std::string_view text) {
  return text.data() ? text.data() : "";
}

int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text64(statement, index, textData(text), text.size(), SQLITE_STATIC,
                             SQLITE_UTF8);
}

// Runs one statement to its end; firstValue receives the first column of the first row.
int runStatement(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    if (first && firstValue) {
      const unsigned char* text = sqlite3_column_text(raw, 0);
      *firstValue = text ? reinterpret_cast<const char*>(text) : "";
    }
    first = false;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A location SQLite reads as a URI, so that options can follow it: '%', '?' and '#' escaped.
std::string fileUri(const fs::path& path, std::string_view options) {
  std::string uri = "file:";
  for (char c : path.string()) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri + "?" + std::string(options);
}

// Whether the file, or the folder it needs for its log beside it, refuses writes.
bool cannotBeWritten(const fs::path& path) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  return access(path.c_str(), W_OK) != 0 || access(folder.c_str(), W_OK) != 0;
}

bool isInUseElsewhere(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  char text[32] = "unknown-time";
  if (gmtime_r(&now, &utc)) std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
  return fs::path(path.string() + std::string(suffix));
}

bool anyExists(const fs::path& base) {
  std::error_code ec;
  if (fs::exists(base, ec)) return true;
  for (const char* suffix : kCompanionSuffixes)
    if (fs::exists(withSuffix(base, suffix), ec)) return true;
  return false;
}

struct MovedAside {
  fs::path to;
  std::string error;  // empty when every file was moved
};

// Renames the database and its companions to "<path>.corrupt-<UTC time>", never over an
// existing file: two failures in one second must not lose the first one's bytes.
MovedAside moveAside(const fs::path& path) {
  MovedAside result;
  fs::path base = withSuffix(path, ".corrupt-" + utcStamp());
  result.to = base;
  for (int n = 2; anyExists(result.to); ++n) {
    if (n > 1000) {
      result.error = "no free name beside it";
      return result;
    }
    result.to = withSuffix(base, "-" + std::to_string(n));
  }
  std::error_code ec;
  fs::rename(path, result.to, ec);
  if (ec) {
    result.error = ec.message();
    return result;
  }
  // The log may hold the newest values of the old file; left here, the fresh database would
  // reset it as its own and they would be gone.
  for (const char* suffix : kCompanionSuffixes) {
    fs::path companion = withSuffix(path, suffix);
    if (!fs::exists(companion, ec)) continue;
    fs::rename(companion, withSuffix(result.to, suffix), ec);
    if (ec) {
      result.error = companion.string() + ": " + ec.message();
      return result;
    }
  }
  return result;
}

fs::path homeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir)
    return found->pw_dir;
  std::error_code ec;
  fs::path here = fs::current_path(ec);
  return ec ? fs::path(".") : here;
}

}  // namespace

// One saved value as SQLite holds it, whatever its type.
struct PreferenceStore::StoredRow {
  std::string key;
  int type = SQLITE_NULL;
  std::int64_t integer = 0;
  double real = 0;
  std::string bytes;  // text or blob
};

struct PreferenceStore::Connection {
  Database db;
  Statement read;
  Statement write;
  int code = SQLITE_OK;
  std::string problem;  // what went wrong when code is not SQLITE_OK
};

void PreferenceStore::DatabaseCloser::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}
void PreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

PreferenceStore::Connection PreferenceStore::connect(const std::string& location) {
  Connection c;
  sqlite3* raw = nullptr;
  c.code =
      sqlite3_open_v2(location.c_str(), &raw,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  c.db.reset(raw);
  auto failed = [&](int code) {
    c.code = code;
    c.problem = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code);
    return std::move(c);
  };
  if (c.code != SQLITE_OK) return failed(c.code);
  sqlite3_extended_result_codes(raw, 1);
  // Closing a connection that found the file broken would otherwise copy the log into it and
  // delete the log: the broken file would change and the newest saved values would be lost
  // before the file could be moved aside. Turned back on once the database proves sound.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Only another program can hold the database; a short wait covers its commit.
  sqlite3_busy_timeout(raw, 250);

  if (int rc = runStatement(raw, "PRAGMA journal_mode=WAL"); rc != SQLITE_OK) return failed(rc);
  if (int rc = runStatement(raw, "PRAGMA synchronous=FULL"); rc != SQLITE_OK) return failed(rc);
  // A checkpoint inside a write would cost the game thread a frame; ours run in the background.
  if (int rc = runStatement(raw, "PRAGMA wal_autocheckpoint=0"); rc != SQLITE_OK) return failed(rc);
  std::string check;
  if (int rc = runStatement(raw, "PRAGMA quick_check", &check); rc != SQLITE_OK) return failed(rc);
  if (check != "ok") {
    c.code = SQLITE_CORRUPT;
    c.problem = "integrity check: " + check;
    return c;
  }
  // No declared type on value: SQLite keeps each value's own type, which is the one it was
  // written as, so a read through another type can tell and give zero.
  if (int rc = runStatement(raw,
                            "CREATE TABLE IF NOT EXISTS preferences("
                            "key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
      rc != SQLITE_OK)
    return failed(rc);

  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v3(raw, "SELECT value FROM preferences WHERE key = ?1", -1,
                              SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  c.read.reset(statement);
  if (rc != SQLITE_OK) return failed(rc);
  statement = nullptr;
  rc = sqlite3_prepare_v3(raw,
                          "INSERT INTO preferences(key, value) VALUES(?1, ?2) "
                          "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                          -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  c.write.reset(statement);
  if (rc != SQLITE_OK) return failed(rc);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return c;
}

PreferenceStore::Connection PreferenceStore::connectInMemory() {
  Connection c = connect(":memory:");
  if (c.code != SQLITE_OK)
    log::error("preferences: cannot create a database in memory (" + c.problem +
               "); nothing will be kept");
  return c;
}

PreferenceStore::PreferenceStore(Connection connection)
    : db_(std::move(connection.db)),
      read_(std::move(connection.read)),
      write_(std::move(connection.write)) {}

PreferenceStore::PreferenceStore(PreferenceStore&&) noexcept = default;
PreferenceStore& PreferenceStore::operator=(PreferenceStore&&) noexcept = default;
PreferenceStore::~PreferenceStore() = default;

PreferenceStore PreferenceStore::openInMemory() {
  return PreferenceStore(connectInMemory());
}

PreferenceStore PreferenceStore::openFile(const fs::path& path,
                                          WalCheckpointer::Policy checkpoints) {
  auto inFile = [&](Connection c) {
    PreferenceStore store(std::move(c));
    store.inMemory_ = false;
    store.checkpointer_ = WalCheckpointer::start(path, checkpoints);
    if (!store.checkpointer_)
      log::warning("preferences: no background checkpoints for " + path.string() +
                   "; the log is copied into the database when the game closes");
    return store;
  };
  const std::string memoryNote = "; keeping preferences in memory for this run";

  Connection c = connect(path.string());
  if (c.code == SQLITE_OK) {
    // A file that is read-only itself opens, and would then fail every write.
    if (sqlite3_db_readonly(c.db.get(), "main") != 1) return inFile(std::move(c));
    c = Connection{};
    return readOnlyCopy(path, "the file is read-only");
  }
  const int code = c.code;
  const std::string what = path.string() + " (" + c.problem + ")";
  const std::string problem = c.problem;
  c = Connection{};  // closes it: the file cannot be renamed cleanly while it is open

  if (isInUseElsewhere(code)) {
    log::error("preferences: " + what + " is in use by another program" + memoryNote);
    return PreferenceStore(connectInMemory());
  }
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    log::error("preferences: cannot open " + what + memoryNote);
    return PreferenceStore(connectInMemory());
  }
  if (cannotBeWritten(path)) return readOnlyCopy(path, problem);

  // Read before the file moves: its log goes with it.
  const std::vector<StoredRow> rows = readableRows(path);
  auto inMemoryWithRows = [&](const std::string& message) {
    PreferenceStore store(connectInMemory());
    const std::size_t kept = store.restore(rows);
    log::error(message + "; keeping its " + std::to_string(kept) +
               " readable values in memory for this run");
    return store;
  };
  MovedAside aside = moveAside(path);
  if (!aside.error.empty())
    return inMemoryWithRows("preferences: " + what + " is unusable and could not be moved aside (" +
                            aside.error + ")");
  Connection fresh = connect(path.string());
  if (fresh.code != SQLITE_OK)
    return inMemoryWithRows("preferences: " + what + " is unusable; moved it to " +
                            aside.to.string() + ", but a fresh database cannot be opened either (" +
                            fresh.problem + ")");
  PreferenceStore store = inFile(std::move(fresh));
  const std::size_t kept = store.restore(rows);
  log::error("preferences: " + what + " is unusable; moved it to " + aside.to.string() +
             " and started a fresh one" +
             (kept ? " with the " + std::to_string(kept) + " values that could still be read"
                   : "; no value in it could be read"));
  return store;
}

fs::path PreferenceStore::defaultPath() {
  fs::path base;
  // The base directory rules say a relative value is to be ignored.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && fs::path(data).is_absolute())
    base = data;
  else
    base = homeFolder() / ".local" / "share";
  fs::path folder = base / "outpost-strike";
  std::error_code ec;
  fs::create_directories(folder, ec);
  return folder / "prefs.sqlite3";
}

void PreferenceStore::reportReadFailure(std::string_view key) const {
  // One line per run of failures: a broken file must not flood the log with a line per read.
  if (readFailing_) return;
  readFailing_ = true;
  std::string reason = db_ ? sqlite3_errmsg(db_.get()) : "no database";
  log::error("preferences: could not read '" + std::string(key) + "': " + reason);
}

void PreferenceStore::reportWriteFailure(std::string_view action, std::string_view key) {
  transactionFailed_ = true;
  // One line per run of failures: a full disk must not flood the log with a line per write.
  if (writeFailing_) return;
  writeFailing_ = true;
  std::string reason = db_ ? sqlite3_errmsg(db_.get()) : "no database";
  log::error("preferences: could not " + std::string(action) + " '" + std::string(key) +
             "': " + reason + "; further failures are not logged until saving works again");
}

bool PreferenceStore::findValue(std::string_view key) const {
  if (!read_) return false;
  if (bindText(read_.get(), 1, key) != SQLITE_OK) {
    reportReadFailure(key);
    return false;
  }
  int rc = sqlite3_step(read_.get());
  if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
    readFailing_ = false;
    return rc == SQLITE_ROW;
  }
  reportReadFailure(key);
  return false;
}

std::int32_t PreferenceStore::readInt(std::string_view key) const {
  StatementInUse inUse(read_.get());
  if (!findValue(key) || sqlite3_column_type(read_.get(), 0) != SQLITE_INTEGER) return 0;
  std::int64_t value = sqlite3_column_int64(read_.get(), 0);
  // Only another program could have stored a wider number; it is not an int of ours.
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return 0;
  return static_cast<std::int32_t>(value);
}

float PreferenceStore::readFloat(std::string_view key) const {
  StatementInUse inUse(read_.get());
  if (!findValue(key) || sqlite3_column_type(read_.get(), 0) != SQLITE_FLOAT) return 0.0f;
  double value = sqlite3_column_double(read_.get(), 0);
  // A finite double beyond float range has no float to become; converting it would be undefined.
  if (std::isfinite(value) && std::fabs(value) > double(FLT_MAX)) return 0.0f;
  return static_cast<float>(value);
}

std::string PreferenceStore::readText(std::string_view key) const {
  StatementInUse inUse(read_.get());
  if (!findValue(key) || sqlite3_column_type(read_.get(), 0) != SQLITE_TEXT) return {};
  const unsigned char* text = sqlite3_column_text(read_.get(), 0);
  int size = sqlite3_column_bytes(read_.get(), 0);
  if (!text || size <= 0) return {};
  return std::string(reinterpret_cast<const char*>(text), std::size_t(size));
}

bool PreferenceStore::bindWriteKey(std::string_view key) {
  if (transactionKeys_.size() < 2) transactionKeys_.emplace_back(key);
  if (!write_) {
    reportWriteFailure("save", key);
    return false;
  }
  if (bindText(write_.get(), 1, key) == SQLITE_OK) return true;
  reportWriteFailure("save", key);
  StatementReset{}(write_.get());
  return false;
}

void PreferenceStore::runWrite(std::string_view key) {
  {
    StatementInUse inUse(write_.get());
    if (sqlite3_step(write_.get()) != SQLITE_DONE) {
      reportWriteFailure("save", key);
      return;
    }
  }
  if (faultHook_) faultHook_(key);
}

bool PreferenceStore::runControl(const char* sql, std::string_view action) {
  if (db_ && runStatement(db_.get(), sql) == SQLITE_OK) return true;
  // A full disk shows at the commit, when the log grows: name what was being saved.
  std::string what = transactionKeys_.empty() ? std::string() : transactionKeys_.front();
  if (transactionKeys_.size() > 1)
    what += "' and " + std::to_string(transactionKeys_.size() - 1) + " more '";
  reportWriteFailure(action, what);
  return false;
}

bool PreferenceStore::writeTogether(const std::function<void()>& changes) {
  if (transactionDepth_ > 0) {
    changes();
    return !transactionFailed_;
  }
  // Immediate: the write lock is taken now, so no commit can find another program got there
  // between our reads and writes.
  transactionKeys_.clear();
  if (!runControl("BEGIN IMMEDIATE", "start saving")) return false;
  transactionFailed_ = false;
  ++transactionDepth_;
  try {
    changes();
  } catch (...) {
    --transactionDepth_;
    runStatement(db_.get(), "ROLLBACK");
    throw;
  }
  --transactionDepth_;
  if (transactionFailed_ || !runControl("COMMIT", "save")) {
    runStatement(db_.get(), "ROLLBACK");
    return false;
  }
  if (writeFailing_) log::info("preferences: saving works again");
  writeFailing_ = false;
  if (checkpointer_) checkpointer_->noteWrite();
  return true;
}

void PreferenceStore::writeInt(std::string_view key, std::int32_t value) {
  writeTogether([&] {
    if (!bindWriteKey(key)) return;
    sqlite3_bind_int(write_.get(), 2, value);
    runWrite(key);
  });
}

void PreferenceStore::writeFloat(std::string_view key, float value) {
  writeTogether([&] {
    if (!bindWriteKey(key)) return;
    sqlite3_bind_double(write_.get(), 2, double(value));
    runWrite(key);
  });
}

void PreferenceStore::writeText(std::string_view key, std::string_view value) {
  writeTogether([&] {
    if (!bindWriteKey(key)) return;
    if (bindText(write_.get(), 2, value) != SQLITE_OK) {
      reportWriteFailure("save", key);
      StatementReset{}(write_.get());
      return;
    }
    runWrite(key);
  });
}

std::vector<PreferenceStore::StoredRow> PreferenceStore::readableRows(const fs::path& path) {
  std::vector<StoredRow> rows;
  sqlite3* raw = nullptr;
  const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  // A read-only folder lets SQLite read the log only when its index is already there; failing
  // that, the file alone, as it stands.
  int rc = sqlite3_open_v2(fileUri(path, "mode=ro").c_str(), &raw, flags, nullptr);
  Database db(raw);
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(raw, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    raw = nullptr;
    sqlite3_open_v2(fileUri(path, "immutable=1").c_str(), &raw, flags, nullptr);
    db.reset(raw);
  }
  if (!raw) return rows;
  // A damaged page ends a scan; read from both ends, so that only the values on it are lost.
  std::unordered_set<std::string> seen;
  for (const char* sql : {"SELECT key, value FROM preferences ORDER BY key",
                          "SELECT key, value FROM preferences ORDER BY key DESC"}) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(raw, sql, -1, &statement, nullptr) != SQLITE_OK) break;
    Statement scan(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const unsigned char* key = sqlite3_column_text(statement, 0);
      if (!key) continue;
      StoredRow row;
      row.key.assign(reinterpret_cast<const char*>(key),
                     std::size_t(sqlite3_column_bytes(statement, 0)));
      if (!seen.insert(row.key).second) break;  // the two scans met
      row.type = sqlite3_column_type(statement, 1);
      if (row.type == SQLITE_INTEGER) row.integer = sqlite3_column_int64(statement, 1);
      if (row.type == SQLITE_FLOAT) row.real = sqlite3_column_double(statement, 1);
      if (row.type == SQLITE_TEXT || row.type == SQLITE_BLOB) {
        const void* bytes = row.type == SQLITE_TEXT
                                ? static_cast<const void*>(sqlite3_column_text(statement, 1))
                                : sqlite3_column_blob(statement, 1);
        const int size = sqlite3_column_bytes(statement, 1);
        if (bytes && size > 0) row.bytes.assign(static_cast<const char*>(bytes), std::size_t(size));
      }
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

std::size_t PreferenceStore::restore(const std::vector<StoredRow>& rows) {
  std::size_t kept = 0;
  writeTogether([&] {
    for (const StoredRow& row : rows) {
      if (!bindWriteKey(row.key)) return;
      sqlite3_stmt* w = write_.get();
      if (row.type == SQLITE_INTEGER) sqlite3_bind_int64(w, 2, row.integer);
      if (row.type == SQLITE_FLOAT) sqlite3_bind_double(w, 2, row.real);
      if (row.type == SQLITE_TEXT) bindText(w, 2, row.bytes);
      if (row.type == SQLITE_BLOB)
        sqlite3_bind_blob64(w, 2, textData(row.bytes), row.bytes.size(), SQLITE_STATIC);
      runWrite(row.key);
      ++kept;
    }
  });
  return transactionFailed_ ? 0 : kept;
}

PreferenceStore PreferenceStore::readOnlyCopy(const fs::path& path, const std::string& why) {
  PreferenceStore store(connectInMemory());
  const std::size_t kept = store.restore(readableRows(path));
  log::warning("preferences: " + path.string() + " cannot be written (" + why + "); its " +
               std::to_string(kept) +
               " saved values are read, but changes made in this run cannot be saved");
  return store;
}

void PreferenceStore::checkpointNow() {
  if (checkpointer_) checkpointer_->request();
}

std::uint64_t PreferenceStore::checkpointsCompleted() const {
  return checkpointer_ ? checkpointer_->completed() : 0;
}

}  // namespace outpost
