// JSON pointers (RFC 6901) such as /objects/3/components/0/fields/Timer, which name the place of
// a fault in a scene file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace outpost {

class JsonPointer {
 public:
  JsonPointer() = default;
  explicit JsonPointer(std::string text) : text_(std::move(text)) {}

  JsonPointer operator/(std::string_view key) const;
  JsonPointer operator/(std::size_t index) const;
  const std::string& str() const { return text_; }
  bool empty() const { return text_.empty(); }

  // The unescaped reference tokens of a pointer text.
  static std::vector<std::string> split(std::string_view pointer);
  // A key as one pointer token: '~' becomes "~0" and '/' becomes "~1".
  static std::string escape(std::string_view key);

 private:
  std::string text_;
};

}  // namespace outpost
