/*
 * Turns a JSON pointer into a byte offset, and a byte offset into a line and column. The search
 * walks the pointer's tokens from the outermost value inwards, asking the scanner for an object's
 * member or an array's element, and stops at the last value it could reach. The scanner builds no
 * tree: it steps over sibling values by tracking strings and bracket depth, and hands plain
 * offsets from call to call.
 */
#include "platform/engine/scene/JsonLocator.h"

#include <string>

#include "platform/engine/scene/JsonPointer.h"

namespace outpost {

namespace {

// A forgiving scanner over text that is already known to be valid JSON.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  // Past the end this gives '\0', which matches none of the characters the callers test for, so
  // member and element need no bounds check before each look.
  char at(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
  std::size_t skipSpace(std::size_t i) const {
    while (i < text_.size() &&
           (text_[i] == ' ' || text_[i] == '\t' || text_[i] == '\n' || text_[i] == '\r'))
      ++i;
    return i;
  }
  // Reads the string starting at the quote at `i`; returns the offset after it.
  std::size_t readString(std::size_t i, std::string* out) const {
    ++i;
    while (i < text_.size() && text_[i] != '"') {
      if (text_[i] == '\\' && i + 1 < text_.size()) {
        char e = text_[i + 1];
        if (out) {
          switch (e) {
            case 'n':
              *out += '\n';
              break;
            case 't':
              *out += '\t';
              break;
            case 'r':
              *out += '\r';
              break;
            case 'b':
              *out += '\b';
              break;
            case 'f':
              *out += '\f';
              break;
            case 'u':
              // Keys with \u escapes are rare; keep the escape so that such a key never
              // matches by accident, and fall back to the enclosing value.
              *out += "\\u";
              break;
            default:
              *out += e;
          }
        }
        i += 2;
        continue;
      }
      if (out) *out += text_[i];
      ++i;
    }
    return i + 1;
  }
  std::size_t skipValue(std::size_t i) const {
    i = skipSpace(i);
    char ch = at(i);
    if (ch == '"') return readString(i, nullptr);
    if (ch == '{' || ch == '[') {
      int depth = 0;
      while (i < text_.size()) {
        char c = text_[i];
        // Strings are skipped whole so that a bracket inside one is not counted: in {"a":"}"} the
        // depth rises to 1 at the first byte and returns to 0 only at the last.
        if (c == '"') {
          i = readString(i, nullptr);
          continue;
        }
        if (c == '{' || c == '[') ++depth;
        if (c == '}' || c == ']') {
          if (--depth == 0) return i + 1;
        }
        ++i;
      }
      return i;
    }
    while (i < text_.size() && text_[i] != ',' && text_[i] != '}' && text_[i] != ']' &&
           text_[i] != ' ' && text_[i] != '\n' && text_[i] != '\r' && text_[i] != '\t')
      ++i;
    return i;
  }
  // The offset of the member `key` of the object at `i`, or npos.
  std::size_t member(std::size_t i, const std::string& key) const {
    i = skipSpace(i + 1);
    while (at(i) == '"') {
      std::string name;
      i = readString(i, &name);
      i = skipSpace(i);
      if (at(i) != ':') return std::string_view::npos;
      std::size_t value = skipSpace(i + 1);
      // With a repeated key the first one is taken.
      if (name == key) return value;
      i = skipSpace(skipValue(value));
      if (at(i) != ',') return std::string_view::npos;
      i = skipSpace(i + 1);
    }
    return std::string_view::npos;
  }
  std::size_t element(std::size_t i, std::size_t index) const {
    i = skipSpace(i + 1);
    for (std::size_t n = 0; i < text_.size() && at(i) != ']'; ++n) {
      if (n == index) return i;
      i = skipSpace(skipValue(i));
      if (at(i) != ',') return std::string_view::npos;
      i = skipSpace(i + 1);
    }
    return std::string_view::npos;
  }

 private:
  std::string_view text_;
};

bool parseIndex(const std::string& token, std::size_t& out) {
  // Nine digits at most keep the value below 1,000,000,000, so it cannot overflow. "12" gives 1 *
  // 10 + 2 = 12; a token that is not a number leaves find at the array itself.
  if (token.empty() || token.size() > 9) return false;
  out = 0;
  for (char ch : token) {
    if (ch < '0' || ch > '9') return false;
    out = out * 10 + std::size_t(ch - '0');
  }
  return true;
}

}  // namespace

std::size_t JsonLocator::find(std::string_view text, std::string_view pointer) {
  Scanner s(text);
  std::size_t here = s.skipSpace(0);
  for (const std::string& token : JsonPointer::split(pointer)) {
    std::size_t next = std::string_view::npos;
    if (s.at(here) == '{') {
      next = s.member(here, token);
    } else if (s.at(here) == '[') {
      std::size_t index = 0;
      if (parseIndex(token, index)) next = s.element(here, index);
    }
    if (next == std::string_view::npos) break;
    here = next;
  }
  return here;
}

JsonLocator::Place JsonLocator::place(std::string_view text, std::size_t offset) {
  Place p;
  if (offset > text.size()) offset = text.size();
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
  return p;
}

}  // namespace outpost
