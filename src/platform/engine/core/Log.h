// The debug log: one plain line per entry, to stderr, a log file and an in-memory capture.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace outpost {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

const char* logLevelName(LogLevel level);

// Process-wide log sinks. Thread-safe; the capture is what tests and the console read.
class LogSinks {
 public:
  static LogSinks& get();
  void write(LogLevel level, std::string_view text);
  // Lines captured since the last call, then forgets them.
  std::vector<LogLine> takeCaptured();
  // Every line captured since the last takeCaptured(), kept.
  std::vector<LogLine> peekCaptured() const;
  void setEcho(bool toStderr);
  bool openFile(const std::string& path);
  void closeFile();

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> captured_;
  bool echo_ = true;
  std::FILE* file_ = nullptr;
};

namespace log {
inline void info(std::string_view text) {
  LogSinks::get().write(LogLevel::Info, text);
}
inline void warning(std::string_view text) {
  LogSinks::get().write(LogLevel::Warning, text);
}
inline void error(std::string_view text) {
  LogSinks::get().write(LogLevel::Error, text);
}
}  // namespace log

}  // namespace outpost
