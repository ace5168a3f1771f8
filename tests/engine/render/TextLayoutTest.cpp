/*
 * Checks how text is measured, broken into lines and placed, against a real font rather than a
 * made-up one. The font is loaded once for the suite and shared, and a test is skipped when none
 * was found. Expected widths and baselines come mostly from the same font, through measure and
 * metrics, so the checks do not depend on one particular face. The lay helper goes the whole way
 * from UTF-8 to placed glyphs and is what the line breaking and alignment tests use.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/render/Font.h"
#include "platform/engine/render/TextLayout.h"
#include "platform/engine/render/Utf8.h"

using namespace outpost;

namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { font_ = Font::loadUiFont(); }
  static void TearDownTestSuite() { font_.reset(); }
  void SetUp() override {
    if (!font_) GTEST_SKIP() << "no UI font; install fonts-wqy-microhei";
  }
  // The decoded text is kept in the fixture so that it outlives the call. A second call replaces
  // it, so a block from an earlier call must not be used together with the old text.
  TextBlock lay(std::string_view utf8, TextStyle style, PixelRect box) {
    text_ = decodeUtf8(utf8);
    return TextLayout::layout(*font_, text_, style, box);
  }
  static inline std::shared_ptr<Font> font_;
  std::u32string text_;
};

// Baseline of the lowest line, since y grows downwards. A block without glyphs gives -1e9.
float maxBaseline(const TextBlock& b) {
  float y = -1e9f;
  for (const PlacedGlyph& g : b.glyphs) y = std::max(y, g.baseline);
  return y;
}

}  // namespace

TEST_F(TextLayoutTest, TheUiFontHasTheGlyphsOfOurChineseAndEnglishText) {
  for (char32_t c : decodeUtf8("任务 Mission 1 您的金币不足，。！")) {
    if (c == U' ') continue;
    EXPECT_TRUE(font_->hasGlyph(c)) << "U+" << std::hex << unsigned(c);
  }
}

TEST_F(TextLayoutTest, MeasuredSizeGrowsWithTheTextAndItsPixelSize) {
  const Vec2 short24 = TextLayout::measure(*font_, "Mission", 24);
  const Vec2 long24 = TextLayout::measure(*font_, "Mission 12", 24);
  const Vec2 short48 = TextLayout::measure(*font_, "Mission", 48);
  EXPECT_GT(short24.x, 0);
  EXPECT_GT(long24.x, short24.x);
  // Twice the size should give twice the width; the 3 pixels leave room for advances that do not
  // scale exactly.
  EXPECT_NEAR(short48.x, short24.x * 2, 3);
  EXPECT_NEAR(short24.y, 24, 2) << "one line is ascender to descender";
  EXPECT_EQ(TextLayout::measure(*font_, "", 24), Vec2(0, 0));
  // Ideographs share one advance, a little under the size (which also spans the descender).
  const float one = TextLayout::measure(*font_, "任", 24).x;
  EXPECT_NEAR(TextLayout::measure(*font_, "任务", 24).x, 2 * one, 0.01f);
  EXPECT_GT(one, 24 * 0.7f);
  EXPECT_LE(one, 24);
}

TEST_F(TextLayoutTest, NewlinesAndWrappingMakeLinesThatFit) {
  TextStyle style;
  style.size = 20;
  EXPECT_EQ(lay("one\ntwo", style, {0, 0, 500, 100}).lines, 2);
  style.wrap = true;
  // Room for two words and 2 pixels to spare, so the six words below must come out as three lines.
  const float width = TextLayout::measure(*font_, "supply drop", 20).x + 2;
  TextBlock wrapped = lay("supply drop supply drop supply drop", style, {0, 0, width, 300});
  EXPECT_EQ(wrapped.lines, 3);
  EXPECT_LE(wrapped.width, width);
  // Chinese has no spaces: lines break between ideographs.
  const float fourIdeographs = TextLayout::measure(*font_, "您的金币", 20).x + 1;
  // Twelve ideographs at four to a line make three lines.
  TextBlock chinese = lay("您的金币不足您的金币不足", style, {0, 0, fourIdeographs, 300});
  EXPECT_EQ(chinese.lines, 3);
  EXPECT_LE(chinese.width, fourIdeographs);
  // A word longer than the line is cut rather than overflowing.
  TextBlock cut = lay("Oberkommando", style, {0, 0, 40, 300});
  EXPECT_GT(cut.lines, 1);
  EXPECT_LE(cut.width, 40);
}

TEST_F(TextLayoutTest, ClosingPunctuationNeverStartsALine) {
  TextStyle style;
  style.size = 20;
  style.wrap = true;
  // Two ideographs fill a line, so the full stop, as third character, would open the second line
  // if nothing held it back. The test does not say how the layout avoids this, only that the full
  // stop's pen is not at the left edge.
  const float twoIdeographs = TextLayout::measure(*font_, "金币", 20).x + 1;
  TextBlock block = lay("金币。金币", style, {0, 0, twoIdeographs, 300});
  const int fullStop = font_->glyphIndex(0x3002);
  float firstX = 1e9f;
  for (const PlacedGlyph& g : block.glyphs)
    if (g.glyph == fullStop) firstX = g.penX;
  EXPECT_GT(firstX, 0.5f) << "the full stop went to the start of a line";
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInsideTheRect) {
  const PixelRect box{100, 50, 400, 200};
  TextStyle style;
  style.size = 30;
  const float width = TextLayout::measure(*font_, "Mission 1", 30).x;
  struct Case {
    HorizontalAlign h;
    VerticalAlign v;
    float left;        // expected x of the first pen position
    float lineTopish;  // expected baseline, roughly
  };
  // The font gives the ascent as a negative number, up being negative; negated, it is the distance
  // from the top of a line down to its baseline.
  const float ascent = -font_->metrics(30).ascent;
  // The line counts as 30 high in a box of 200, so Middle leaves (200 - 30) / 2 = 85 above it and
  // Bottom starts it at 250 - 30. The right edge is at 100 + 400 = 500.
  const Case cases[] = {
      {HorizontalAlign::Left, VerticalAlign::Top, 100, 50 + ascent},
      {HorizontalAlign::Centre, VerticalAlign::Middle, 100 + (400 - width) / 2, 50 + 85 + ascent},
      {HorizontalAlign::Right, VerticalAlign::Bottom, 500 - width, 250 - 30 + ascent},
  };
  for (const Case& c : cases) {
    style.align = c.h;
    style.verticalAlign = c.v;
    TextBlock block = lay("Mission 1", style, box);
    ASSERT_FALSE(block.glyphs.empty());
    EXPECT_NEAR(block.glyphs.front().penX, c.left, 1.01f);
    EXPECT_NEAR(block.glyphs.front().baseline, c.lineTopish, 1.5f);
  }
}

TEST_F(TextLayoutTest, TwoLinesStackByTheLineHeight) {
  TextStyle style;
  style.size = 20;
  TextBlock one = lay("a", style, {0, 0, 100, 100});
  TextBlock two = lay("a\nb", style, {0, 0, 100, 100});
  // The lowest baseline of the two-line block belongs to its second line, that of the other block
  // to its only line, so the difference is one line step.
  EXPECT_NEAR(maxBaseline(two) - maxBaseline(one), font_->metrics(20).lineHeight(), 1);
  EXPECT_NEAR(two.height - one.height, font_->metrics(20).lineHeight(), 0.01f);
}
