/*
 * Sends each log line to the in-memory capture, then to stderr if echo is on, then to the log file
 * if one is open. One mutex covers the settings and all three outputs, so lines from different
 * threads keep the same order in each. Readers either take the capture, which empties it, or copy
 * it.
 */
#include "platform/engine/core/Log.h"

#include <cstdio>

namespace outpost {

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

LogSinks& LogSinks::get() {
  static LogSinks sinks;
  return sinks;
}

void LogSinks::write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  // The capture is bounded so that a long headless run cannot grow without end.
  if (captured_.size() >= 100000) captured_.erase(captured_.begin(), captured_.begin() + 50000);
  // At 100000 lines the oldest 50000 are dropped first, so this append leaves 50001.
  captured_.push_back({level, std::string(text)});
  if (echo_)
    std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), int(text.size()), text.data());
  if (file_) {
    std::fprintf(file_, "[%s] %.*s\n", logLevelName(level), int(text.size()), text.data());
    std::fflush(file_);
  }
}

std::vector<LogLine> LogSinks::takeCaptured() {
  std::lock_guard lock(mutex_);
  std::vector<LogLine> out;
  out.swap(captured_);
  return out;
}

std::vector<LogLine> LogSinks::peekCaptured() const {
  std::lock_guard lock(mutex_);
  return captured_;
}

void LogSinks::setEcho(bool toStderr) {
  std::lock_guard lock(mutex_);
  echo_ = toStderr;
}

bool LogSinks::openFile(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (file_) std::fclose(file_);
  // The previous file is already closed here, so a failed open leaves no file and write() skips
  // that output.
  file_ = std::fopen(path.c_str(), "a");
  return file_ != nullptr;
}

void LogSinks::closeFile() {
  std::lock_guard lock(mutex_);
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace outpost
