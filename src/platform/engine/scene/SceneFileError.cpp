/*
 * Joins file, place, pointer and fault into one message and works out the line and column where
 * the text is at hand, from a pointer or from a byte offset. Both ways use JsonLocator and end in
 * the constructor, which also keeps the parts so that a caller can build a fuller error from them.
 */
#include "platform/engine/scene/SceneFileError.h"

#include "platform/engine/scene/JsonLocator.h"

namespace outpost {

namespace {

// "scenes/1.json:12:7: /objects/3/components/0/fields/Timer: expected int, got string "ten""
std::string message(const std::string& file, const std::string& pointer, const std::string& fault,
                    std::size_t line, std::size_t column) {
  std::string out = file;
  if (line > 0) out += ":" + std::to_string(line) + ":" + std::to_string(column);
  out += ": ";
  if (!pointer.empty()) out += pointer + ": ";
  return out + fault;
}

}  // namespace

// The base class is initialised first, so message reads the strings before they are moved into the
// members.
SceneFileError::SceneFileError(std::string file, std::string pointer, std::string fault,
                               std::size_t line, std::size_t column)
    : std::runtime_error(message(file, pointer, fault, line, column)),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      fault_(std::move(fault)),
      line_(line),
      column_(column) {}

SceneFileError SceneFileError::at(std::string file, std::string_view text, std::string pointer,
                                  std::string fault) {
  JsonLocator::Place p = JsonLocator::place(text, JsonLocator::find(text, pointer));
  return SceneFileError(std::move(file), std::move(pointer), std::move(fault), p.line, p.column);
}

SceneFileError SceneFileError::atOffset(std::string file, std::string_view text, std::size_t offset,
                                        std::string fault) {
  JsonLocator::Place p = JsonLocator::place(text, offset);
  // The pointer stays empty, because text with a syntax fault gives no tree to point into.
  return SceneFileError(std::move(file), {}, std::move(fault), p.line, p.column);
}

}  // namespace outpost
