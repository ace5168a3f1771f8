#include "platform/engine/render/Utf8.h"

namespace outpost {

namespace {

// Reads the character starting at text[i] and moves i past it; false, with i at the byte that
// broke the sequence or just after a bad value, for a malformed one.
bool nextCodePoint(std::string_view text, std::size_t& i, char32_t& cp) {
  const std::size_t n = text.size();
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) {
    cp = lead;
    ++i;
    return true;
  }
  int extra = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0)
    extra = 1, cp = lead & 0x1F, minimum = 0x80;
  else if ((lead & 0xF0) == 0xE0)
    extra = 2, cp = lead & 0x0F, minimum = 0x800;
  else if ((lead & 0xF8) == 0xF0)
    extra = 3, cp = lead & 0x07, minimum = 0x10000;
  else {
    ++i;  // stray continuation byte or invalid lead
    return false;
  }
  std::size_t j = i + 1;
  for (int k = 0; k < extra; ++k, ++j) {
    if (j >= n || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) {
      i = j;
      return false;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
  }
  i = j;
  return cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    out.push_back(nextCodePoint(text, i, cp) ? cp : kReplacementCharacter);
  }
  return out;
}

bool isValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    if (!nextCodePoint(text, i, cp)) return false;
  }
  return true;
}

}  // namespace outpost
