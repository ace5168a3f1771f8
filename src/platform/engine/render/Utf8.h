// Decodes UTF-8 text into code points for text layout, and checks it, never reading past the
// input.
#pragma once

#include <string>
#include <string_view>

namespace outpost {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Malformed, overlong, surrogate or out-of-range sequences each become one U+FFFD.
std::u32string decodeUtf8(std::string_view text);
// True when no such sequence is in the text.
bool isValidUtf8(std::string_view text);

}  // namespace outpost
