// A scene or template file that cannot be loaded: the file, the place in it (JSON pointer, line
// and column) and the fault, in one message.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace outpost {

class SceneFileError : public std::runtime_error {
 public:
  // `line` 0 means the place in the text is not known.
  SceneFileError(std::string file, std::string pointer, std::string fault, std::size_t line = 0,
                 std::size_t column = 0);
  // A fault at `pointer` of a file whose text is at hand, located in that text.
  static SceneFileError at(std::string file, std::string_view text, std::string pointer,
                           std::string fault);
  // A syntax fault at a byte offset.
  static SceneFileError atOffset(std::string file, std::string_view text, std::size_t offset,
                                 std::string fault);

  const std::string& file() const { return file_; }
  const std::string& pointer() const { return pointer_; }
  const std::string& fault() const { return fault_; }
  std::size_t line() const { return line_; }
  std::size_t column() const { return column_; }

 private:
  std::string file_;
  std::string pointer_;
  std::string fault_;
  std::size_t line_;
  std::size_t column_;
};

}  // namespace outpost
