#include "platform/engine/core/WalCheckpointer.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>

#include "platform/engine/core/Log.h"

namespace outpost {

std::unique_ptr<WalCheckpointer> WalCheckpointer::start(const std::filesystem::path& path,
                                                        Policy policy) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  // A connection learns that the database keeps a log only when it first reads it; until then a
  // checkpoint request is quietly ignored.
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  return std::unique_ptr<WalCheckpointer>(new WalCheckpointer(db, policy));
}

WalCheckpointer::WalCheckpointer(sqlite3* db, Policy policy) : db_(db), policy_(policy) {
  policy_.afterWrites = std::max(policy_.afterWrites, 1);
  policy_.every = std::max(policy_.every, std::chrono::milliseconds(1));
  thread_ = std::thread([this] { run(); });
}

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
  sqlite3_close_v2(db_);
}

void WalCheckpointer::noteWrite() {
  bool due;
  {
    std::lock_guard lock(mutex_);
    due = ++pendingWrites_ >= policy_.afterWrites;
  }
  if (due) wake_.notify_one();
}

void WalCheckpointer::request() {
  {
    std::lock_guard lock(mutex_);
    requested_ = true;
  }
  wake_.notify_one();
}

void WalCheckpointer::run() {
  // A passive checkpoint stops short of frames a reader still needs; those are retried on the
  // next tick even if nothing new was written.
  bool leftover = false;
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    bool woken = wake_.wait_for(lock, policy_.every, [this] {
      return stopping_ || requested_ || pendingWrites_ >= policy_.afterWrites;
    });
    if (stopping_) break;
    if (!woken && pendingWrites_ == 0 && !leftover) continue;
    pendingWrites_ = 0;
    requested_ = false;
    lock.unlock();
    leftover = !checkpoint();
    completed_.fetch_add(1, std::memory_order_release);
    lock.lock();
  }
}

bool WalCheckpointer::checkpoint() {
  // Passive: never waits for the game thread's reads or writes, so it can never stall a frame.
  int logFrames = 0;
  int copiedFrames = 0;
  int rc =
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
  if (rc == SQLITE_BUSY) return false;  // another connection is checkpointing; try later
  if (rc != SQLITE_OK) {
    // Retried every tick; one line until it works again is enough.
    if (!failureReported_)
      log::warning(std::string("preferences: background checkpoint failed: ") +
                   sqlite3_errmsg(db_));
    failureReported_ = true;
    return false;
  }
  failureReported_ = false;
  return copiedFrames >= logFrames;
}

}  // namespace outpost
