// One console line split into its words: blanks separate them, double quotes keep blanks inside
// a word, and a backslash inside quotes takes the next character as it is (\" and \\).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace outpost {

class ConsoleCommandLine {
 public:
  // Throws ConsoleError for a quote that is never closed.
  static std::vector<std::string> split(std::string_view line);
  // True for a line that holds no command: blank, or a comment starting with '#'.
  static bool isEmpty(std::string_view line);
};

}  // namespace outpost
