// A JSON text or value that cannot be read: where it went wrong (a JSON pointer, and a byte
// offset for syntax errors) and what is wrong.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace outpost {

class JsonError : public std::runtime_error {
 public:
  static constexpr std::size_t kNoOffset = std::size_t(-1);

  JsonError(std::string pointer, std::string fault, std::size_t offset = kNoOffset)
      : std::runtime_error(pointer.empty() ? fault : pointer + ": " + fault),
        pointer_(std::move(pointer)),
        fault_(std::move(fault)),
        offset_(offset) {}

  const std::string& pointer() const { return pointer_; }
  const std::string& fault() const { return fault_; }
  // Byte offset into the text, or kNoOffset when only the pointer is known.
  std::size_t offset() const { return offset_; }

 private:
  std::string pointer_;
  std::string fault_;
  std::size_t offset_;
};

}  // namespace outpost
