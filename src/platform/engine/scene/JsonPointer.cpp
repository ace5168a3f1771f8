#include "platform/engine/scene/JsonPointer.h"

namespace outpost {

JsonPointer JsonPointer::operator/(std::string_view key) const {
  return JsonPointer(text_ + "/" + escape(key));
}

JsonPointer JsonPointer::operator/(std::size_t index) const {
  return JsonPointer(text_ + "/" + std::to_string(index));
}

std::string JsonPointer::escape(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  for (char ch : key) {
    if (ch == '~')
      out += "~0";
    else if (ch == '/')
      out += "~1";
    else
      out += ch;
  }
  return out;
}

std::vector<std::string> JsonPointer::split(std::string_view pointer) {
  std::vector<std::string> out;
  if (pointer.empty()) return out;
  if (pointer.front() == '/') pointer.remove_prefix(1);
  std::string token;
  for (std::size_t i = 0; i < pointer.size(); ++i) {
    char ch = pointer[i];
    if (ch == '/') {
      out.push_back(std::move(token));
      token.clear();
    } else if (ch == '~' && i + 1 < pointer.size() &&
               (pointer[i + 1] == '0' || pointer[i + 1] == '1')) {
      token += pointer[i + 1] == '0' ? '~' : '/';
      ++i;
    } else {
      token += ch;
    }
  }
  out.push_back(std::move(token));
  return out;
}

}  // namespace outpost
