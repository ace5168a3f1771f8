/*
 * Builds a pointer by copying the parent's text and adding '/' and one token, and takes a pointer
 * text apart again. Splitting decodes the escapes during the same scan that looks for separators,
 * so a '/' that was written as "~1" is not mistaken for one.
 */
#include "platform/engine/scene/JsonPointer.h"

#include <charconv>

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

// Every object, component and field of a scene gets a pointer while it is read: keep these cheap.
JsonPointer JsonPointer::operator/(std::string_view key) const {
  JsonPointer out;
  out.text_.reserve(text_.size() + 1 + key.size());
  out.text_ += text_;
  out.text_ += '/';
  appendEscaped(out.text_, key);
  return out;
}

JsonPointer JsonPointer::operator/(std::size_t index) const {
  // A 64-bit index has at most 20 digits, so to_chars always has room.
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
  JsonPointer out;
  out.text_.reserve(text_.size() + 1 + std::size_t(end - digits));
  out.text_ += text_;
  out.text_ += '/';
  out.text_.append(digits, end);
  return out;
}

std::string JsonPointer::escape(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  appendEscaped(out, key);
  return out;
}

std::vector<std::string> JsonPointer::split(std::string_view pointer) {
  std::vector<std::string> out;
  // The empty pointer names the whole document and has no tokens, whereas "/" gives one empty
  // token.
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
      // "a~1b/c" splits into "a/b" and "c". A '~' followed by anything but 0 or 1 is kept as it
      // is.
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
