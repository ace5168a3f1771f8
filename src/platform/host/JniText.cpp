/*
 * Converts between UTF-8 and UTF-16 and copies the UTF-16 units into or out of Java strings. Code
 * points are the middle step both ways: beyond U+FFFF they are split into a surrogate pair going
 * out and joined again coming in.
 */
#include "platform/host/JniText.h"

#include <climits>

#include "platform/engine/render/Utf8.h"

namespace outpost {

namespace {

bool isHighSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char32_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// Writes 1 to 4 bytes, six bits in each one after the first: U+20AC becomes E2 82 AC. fromUtf16()
// has replaced lone surrogates before they get here.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::u16string JniText::toUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (char32_t c : decodeUtf8(utf8)) {
    if (c >= 0x10000) {
      // For U+1F600 this leaves 0xF600; its upper ten bits give D83D and its lower ten DE00.
      c -= 0x10000;
      out += char16_t(0xD800 + (c >> 10));
      out += char16_t(0xDC00 + (c & 0x3FF));
    } else {
      out += char16_t(c);
    }
  }
  return out;
}

std::string JniText::fromUtf16(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    // The bounds test comes before the look at the next unit, so a high surrogate at the very end
    // counts as lone.
    if (isHighSurrogate(c) && i + 1 < utf16.size() && isLowSurrogate(utf16[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00);
      ++i;
    } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
      c = kReplacementCharacter;
    }
    appendUtf8(out, c);
  }
  return out;
}

jstring JniText::toJava(JNIEnv* env, std::string_view utf8) {
  static_assert(sizeof(jchar) == sizeof(char16_t));
  std::u16string text = toUtf16(utf8);
  // A Java string's length is an int; nothing the game says comes near it.
  if (text.size() > std::size_t(INT_MAX)) text.resize(std::size_t(INT_MAX));
  return env->NewString(reinterpret_cast<const jchar*>(text.data()), jsize(text.size()));
}

std::string JniText::fromJava(JNIEnv* env, jstring text) {
  if (!text) return {};
  const jsize length = env->GetStringLength(text);
  std::u16string units(std::size_t(length), u'\0');
  // Copies the units into our buffer, so there is nothing to release afterwards.
  env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
  return fromUtf16(units);
}

}  // namespace outpost
