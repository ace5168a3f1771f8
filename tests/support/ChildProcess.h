// A program the test starts, with its own arguments and environment, and ends if it is still
// running when the test is done: a display server, the game itself.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace outpost::testing {

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    stop();
    if (output_) std::fclose(output_);
  }

  // Where the program's standard streams go.
  struct Streams {
    std::string logFile;      // stdout and stderr, when given (stderr alone with readOutput)
    std::string inputFile;    // read as stdin, when given
    bool readOutput = false;  // stdout into a pipe, read with readLine()
  };

  // Starts `args[0]` (looked up on PATH) with the test's environment plus `extraEnv`
  // ("NAME=value", which win over the test's own); descriptors open without close-on-exec are
  // inherited. Its stdout and stderr go to `logFile` when one is given. False when it cannot be
  // started.
  bool start(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {},
             const std::string& logFile = {}) {
    return start(args, extraEnv, Streams{logFile, {}, false});
  }
  bool start(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
             const Streams& streams) {
    std::vector<std::string> env = extraEnv;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      const std::string name = entry.substr(0, entry.find('='));
      bool overridden = false;
      for (const std::string& x : extraEnv) overridden |= x.rfind(name + "=", 0) == 0;
      if (!overridden) env.push_back(entry);
    }
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeEnds[2] = {-1, -1};
    if (streams.readOutput && pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
    if (!streams.inputFile.empty())
      posix_spawn_file_actions_addopen(&actions, 0, streams.inputFile.c_str(), O_RDONLY, 0);
    if (!streams.logFile.empty()) {
      const int logTo = streams.readOutput ? 2 : 1;
      posix_spawn_file_actions_addopen(&actions, logTo, streams.logFile.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (!streams.readOutput) posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    if (streams.readOutput) posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    const int failed = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (streams.readOutput) {
      close(pipeEnds[1]);
      output_ = fdopen(pipeEnds[0], "r");
    }
    if (failed != 0) pid_ = -1;
    return pid_ > 0;
  }

  // The next line the program wrote to stdout (started with readOutput), without its newline;
  // nothing once it has closed stdout or ended.
  std::optional<std::string> readLine() {
    if (!output_) return std::nullopt;
    std::string line;
    for (int c; (c = std::fgetc(output_)) != EOF;) {
      if (c == '\n') return line;
      line += char(c);
    }
    return std::nullopt;
  }

  // Sends a signal, SIGKILL by default: the program ends at once, mid-write or not.
  void kill(int signal = SIGKILL) {
    if (pid_ > 0) ::kill(pid_, signal);
  }

  bool running() {
    if (pid_ <= 0) return false;
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == 0) return true;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    pid_ = -1;
    return false;
  }
  // Waits up to `seconds` for it to end; its exit code (128 + signal when killed) if it did.
  std::optional<int> waitForExit(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (running() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (running()) return std::nullopt;
    return exitCode_;
  }
  // Asks it to end (SIGTERM), and kills it if it has not within a few seconds.
  std::optional<int> stop() {
    if (!running()) return exitCode_;
    ::kill(pid_, SIGTERM);
    if (auto code = waitForExit(10)) return code;
    ::kill(pid_, SIGKILL);
    return waitForExit(5);
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> exitCode_;
  std::FILE* output_ = nullptr;
};

}  // namespace outpost::testing
