/*
 * Splits a line by hand in one pass: a word runs to the next blank outside quotes, and quoted
 * pieces are glued to whatever touches them.
 */
#include "app/console/ConsoleCommandLine.h"

#include "app/console/ConsoleError.h"

namespace outpost {

namespace {
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
}  // namespace

std::vector<std::string> ConsoleCommandLine::split(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (isBlank(line[i])) {
      ++i;
      continue;
    }
    // Quotes may open mid-word, so a"b c"d gives the one word ab cd, and "" gives an empty word
    // rather than none.
    std::string word;
    while (i < line.size() && !isBlank(line[i])) {
      if (line[i] != '"') {
        word += line[i++];
        continue;
      }
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < line.size()) c = line[i++];
        word += c;
      }
      if (!closed) throw ConsoleError("unterminated quote");
    }
    words.push_back(std::move(word));
  }
  return words;
}

// Only the first non-blank character decides, so a # after a command stays part of it.
bool ConsoleCommandLine::isEmpty(std::string_view line) {
  for (char c : line) {
    if (isBlank(c)) continue;
    return c == '#';
  }
  return true;
}

}  // namespace outpost
