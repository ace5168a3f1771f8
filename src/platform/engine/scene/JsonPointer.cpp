#include "platform/engine/scene/JsonPointer.h"

namespace outpost {

namespace {

void appendEscaped(std::string& out, std::string_view key) {
  bool plain = true;
  for (char ch : key) plain = plain && ch != '~' && ch != '/';
  if (plain) {
    out += key;
    return;
  }
  for (char ch : key) {
    if (ch == '~')
      out += "~0";
    else if (ch == '/')
      out += "~1";
    else
      out += ch;
  }
}

}  // namespace

// Called for every component of a scene file as it is read: keys without '~' or '/' just copy.
std::string JsonPointer::escape(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  appendEscaped(out, key);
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
