/*
 * Runs decodeUtf8 and isValidUtf8 over one table of sound and broken byte strings, so that the two
 * must agree on what is broken.
 */
#include <gtest/gtest.h>

#include "platform/engine/render/Utf8.h"

using namespace outpost;

TEST(Utf8, DecodesValidTextAndReplacesEachBrokenSequence) {
  constexpr char32_t R = kReplacementCharacter;
  struct Case {
    const char* what;
    std::string bytes;
    std::u32string expected;
  };
  // A broken sequence becomes one replacement however many bytes it has, and the character after
  // it survives. The E4 and the A are separate literals because a hex escape takes in every hex
  // digit that follows, so "\xE4A" would be a single escape.
  const Case cases[] = {
      {"ascii", "Mission 1", U"Mission 1"},
      {"chinese", "任务 Mission 1", U"任务 Mission 1"},
      {"four-byte", "\xF0\x9F\x94\xAB!", U"\U0001F52B!"},
      {"truncated at the end", "ab\xE4\xBB", std::u32string(U"ab") + R},
      {"stray continuation", "a\x80z", std::u32string(U"a") + R + U"z"},
      {"overlong slash", "\xC0\xAF", std::u32string(1, R)},
      {"surrogate", "\xED\xA0\x80x", std::u32string(1, R) + U"x"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", std::u32string(1, R)},
      {"broken in the middle",
       "\xE4"
       "A",
       std::u32string(1, R) + U"A"},
      {"invalid lead", "\xFF", std::u32string(1, R)},
      {"empty", "", U""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << c.what;
    // Valid exactly when nothing was replaced, as none of these texts holds U+FFFD itself.
    EXPECT_EQ(isValidUtf8(c.bytes), c.expected.find(R) == std::u32string::npos) << c.what;
  }
}
