// JSON pointers (RFC 6901) such as /objects/3/components/0/fields/Timer, which name the place of
// a fault in a scene file: escaping a key into a pointer token, and splitting a pointer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace outpost {

class JsonPointer {
 public:
  // A key as one pointer token: '~' becomes "~0" and '/' becomes "~1".
  static std::string escape(std::string_view key);
  // The unescaped tokens of a pointer text.
  static std::vector<std::string> split(std::string_view pointer);
};

}  // namespace outpost
