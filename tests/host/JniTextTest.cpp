/*
 * Converts text between UTF-8 and UTF-16 in both directions, then feeds in malformed input, which
 * must yield U+FFFD in place of the bad part rather than fail.
 */
#include "platform/host/JniText.h"

#include <gtest/gtest.h>

#include <string>

namespace outpost {
namespace {

struct TextCase {
  const char* what;
  std::string utf8;
  std::u16string utf16;
};

TEST(JniText, UnicodeTextCrossesIntactEitherWay) {
  const TextCase cases[] = {
      {"plain", "showBanner", u"showBanner"},
      {"Chinese", "再次点击返回退出游戏", u"再次点击返回退出游戏"},
      {"beyond the basic plane, as a surrogate pair", "金币\xF0\x9F\x98\x80", u"金币\U0001F600"},
      {"a NUL inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"empty", "", u""},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(JniText::toUtf16(c.utf8), c.utf16);
    EXPECT_EQ(JniText::fromUtf16(c.utf16), c.utf8);
  }
}

TEST(JniText, BrokenTextArrivesWithReplacementCharacters) {
  // The literal is split because "b" is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(JniText::toUtf16("a\xFF"
                             "b"),
            u"a\uFFFDb");
  // These three bytes encode U+D800 and become one replacement character, not one for each byte.
  EXPECT_EQ(JniText::toUtf16("\xED\xA0\x80"), u"\uFFFD") << "an encoded surrogate is no character";
  EXPECT_EQ(JniText::fromUtf16(std::u16string(1, char16_t(0xD83D)) + u"x"), "\xEF\xBF\xBDx")
      << "a lone high surrogate";
  EXPECT_EQ(JniText::fromUtf16(std::u16string(1, char16_t(0xDE00))), "\xEF\xBF\xBD")
      << "a lone low surrogate";
}

}  // namespace
}  // namespace outpost
