// The game as its shared library runs it for Java: either the whole game, as the program runs it
// from its command line, or a headless session driven line by line through the automation
// console (the launcher's tests). The host is always the Java object the Java side handed over.
#pragma once

#include <string>
#include <vector>

namespace outpost {

class NativeGame {
 public:
  // Runs the game with the program's command-line words (without the program's name) until it
  // ends; returns the exit code.
  static int run(const std::vector<std::string>& args);

  // Opens a session with the command-line words, in place of one still open. False, logged,
  // when the words are not understood.
  static bool open(const std::vector<std::string>& args);
  // Runs one console line on the open session and returns its result line.
  static std::string command(const std::string& line);
  static void close();
};

}  // namespace outpost
