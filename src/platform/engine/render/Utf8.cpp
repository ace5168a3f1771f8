/*
 * Decodes bytes to code points in a single forward pass. The lead byte sets how many continuation
 * bytes follow and the smallest value that length may encode. Each turn of the loop consumes at
 * least one byte, so bad input can't stall it.
 */
#include "platform/engine/render/Utf8.h"

namespace outpost {

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    int extra = 0;
    // The minimum catches overlong forms: C0 80 decodes to 0, which is below 0x80.
    char32_t cp = 0, minimum = 0;
    if ((lead & 0xE0) == 0xC0)
      extra = 1, cp = lead & 0x1F, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0)
      extra = 2, cp = lead & 0x0F, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0)
      extra = 3, cp = lead & 0x07, minimum = 0x10000;
    else {
      out.push_back(kReplacementCharacter);  // stray continuation byte or invalid lead
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= n || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
    }
    if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacementCharacter);
      i = j;  // resync at the byte that broke the sequence, or just after a bad value
      continue;
    }
    out.push_back(cp);
    i = j;
  }
  return out;
}

}  // namespace outpost
