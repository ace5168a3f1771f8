// Copies the preference database's write-ahead log into the database file on a thread of its
// own, so that the game thread never pays for a checkpoint in the middle of play.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

namespace outpost {

class WalCheckpointer {
 public:
  // When a checkpoint becomes due, besides an explicit request.
  struct Policy {
    int afterWrites = 100;                  ///< Writes since the last checkpoint. [Limit: >= 1]
    std::chrono::milliseconds every{5000};  ///< Longest wait of a written value. [Limit: > 0]
  };

  // Opens a second connection to the database at path and starts the thread; empty if the
  // database cannot be opened (the caller reports it).
  static std::unique_ptr<WalCheckpointer> start(const std::filesystem::path& path, Policy policy);
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Both only raise a flag and wake the thread: the game thread never waits for a checkpoint.
  void noteWrite();
  void request();

  // Checkpoints finished so far, whatever they managed to copy.
  std::uint64_t completed() const { return completed_.load(std::memory_order_acquire); }

 private:
  WalCheckpointer(sqlite3* db, Policy policy);
  void run();
  bool checkpoint();

  sqlite3* db_;  // used only by the thread
  Policy policy_;
  bool failureReported_ = false;  // used only by the thread
  std::mutex mutex_;
  std::condition_variable wake_;
  int pendingWrites_ = 0;
  bool requested_ = false;
  bool stopping_ = false;
  std::atomic<std::uint64_t> completed_{0};
  std::thread thread_;
};

}  // namespace outpost
