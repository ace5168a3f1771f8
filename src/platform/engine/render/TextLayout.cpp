/*
 * Turns a string into glyph positions in two passes. breakLines() sets each character on a pen
 * line with its advance and kerning, starting new lines at newlines and, if asked, where the width
 * runs out. layout() then measures those lines and shifts them into the box by the chosen
 * alignment. measure() runs the same layout, so its sizes agree with what layout() places.
 */
#include "platform/engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/render/Utf8.h"

namespace outpost {

namespace {

struct LineGlyph {
  int glyph;
  char32_t codepoint;
  float x;  // pen position from the line's start
  float advance;
};

struct Line {
  std::vector<LineGlyph> glyphs;
  float width() const {
    // Trailing spaces do not count: they would push right-aligned text off its edge.
    for (auto it = glyphs.rbegin(); it != glyphs.rend(); ++it)
      if (it->codepoint != U' ') return it->x + it->advance;
    // An empty line, or one of spaces only, has no width but still counts as a line.
    return 0;
  }
};

// 0x3000 is the full-width space of Chinese and Japanese text.
bool isSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000;
}

// Scripts where a line may break between characters without a space: ideographs, kana, Hangul
// syllables and full-width forms.
bool isCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FA1F);
}

// Closing punctuation stays with the word before it, in Chinese as in English.
bool mustNotStartLine(char32_t c) {
  switch (c) {
    case U',':
    case U'.':
    case U'!':
    case U'?':
    case U';':
    case U':':
    case U')':
    case U']':
    case 0x3001:
    case 0x3002:
    case 0xFF0C:
    case 0xFF0E:
    case 0xFF01:
    case 0xFF1F:
    case 0xFF1A:
    case 0xFF1B:
    case 0xFF09:
    case 0x300B:
    case 0x300D:
    case 0x300F:
    case 0x3011:
      return true;
    default:
      return false;
  }
}

// Tells whether `next`, standing at index i, may open a new line. With i equal to the line's size
// it asks about a character not yet added. In "foo bar" the b may, as a space comes before it.
bool canBreakBefore(const std::vector<LineGlyph>& line, std::size_t i, char32_t next) {
  if (i == 0 || i > line.size() || mustNotStartLine(next)) return false;
  const char32_t before = line.at(i - 1).codepoint;
  return isSpace(before) || isCjk(before) || isCjk(next);
}

// Greedy: characters join the last line until one would cross maxWidth, then the line is cut at
// its latest break and the tail moves down. With advances of 10, no kerning and a width of 60, the
// last b of "aaa bbb" would end at 70. The cut falls at index 4, the two b's at 40 and 50 move to
// 0 and 10, and the last one lands at 20.
std::vector<Line> breakLines(const Font& font, std::u32string_view text, float px, bool wrap,
                             float maxWidth) {
  std::vector<Line> lines(1);
  int previous = -1;
  float pen = 0;
  int lastBreak = -1;  // index of the glyph that may start a new line
  for (char32_t cp : text) {
    // Dropped, so that CR LF ends a line just once.
    if (cp == U'\r') continue;
    if (cp == U'\n') {
      lines.emplace_back();
      previous = -1, pen = 0, lastBreak = -1;
      continue;
    }
    if (cp == U'\t') cp = U' ';
    std::vector<LineGlyph>* line = &lines.back().glyphs;
    const int glyph = font.glyphIndex(cp);
    const float advance = font.advance(glyph, px);
    float x = pen + (previous >= 0 ? font.kerning(previous, glyph, px) : 0);
    const bool breakHere = canBreakBefore(*line, line->size(), cp);
    // Spaces may run past the edge and never cause a wrap. A line needs one glyph before it can
    // wrap, so a box narrower than a character gives one per line.
    if (wrap && !line->empty() && !isSpace(cp) && x + advance > maxWidth) {
      // Cuts right before this character if it may start a line, or if the line has no break at
      // all and a long word must be split.
      std::size_t at = line->size();
      if (!breakHere && lastBreak > 0) at = std::size_t(lastBreak);
      Line next;
      next.glyphs.assign(line->begin() + std::ptrdiff_t(at), line->end());
      line->erase(line->begin() + std::ptrdiff_t(at), line->end());
      const float shift = next.glyphs.empty() ? 0 : next.glyphs.front().x;
      for (LineGlyph& g : next.glyphs) g.x -= shift;
      lines.push_back(std::move(next));
      line = &lines.back().glyphs;
      lastBreak = -1;
      // lastBreak was an index into the old line, so it is found afresh among the glyphs carried
      // over.
      for (std::size_t i = 1; i < line->size(); ++i)
        if (canBreakBefore(*line, i, line->at(i).codepoint)) lastBreak = int(i);
      previous = line->empty() ? -1 : line->back().glyph;
      pen = line->empty() ? 0 : line->back().x + line->back().advance;
      // The neighbour on the left may have changed or gone, so the kerning is looked up again.
      x = pen + (previous >= 0 ? font.kerning(previous, glyph, px) : 0);
      if (canBreakBefore(*line, line->size(), cp)) lastBreak = int(line->size());
    } else if (breakHere) {
      lastBreak = int(line->size());
    }
    line->push_back({glyph, cp, x, advance});
    pen = x + advance;
    previous = glyph;
  }
  return lines;
}

}  // namespace

int TextLayout::pixelSizeFor(float size) {
  if (!(size >= 1)) return 1;  // also catches NaN
  return int(std::lround(std::min(size, 512.0f)));
}

TextBlock TextLayout::layout(const Font& font, std::u32string_view text, const TextStyle& style,
                             const PixelRect& box) {
  TextBlock block;
  block.pixelSize = pixelSizeFor(style.size);
  // Empty text gives no lines and no height, though the pixel size is set.
  if (text.empty()) return block;
  const float px = float(block.pixelSize);
  const std::vector<Line> lines = breakLines(font, text, px, style.wrap, box.width);
  const FontMetrics m = font.metrics(px);
  const float lineHeight = m.lineHeight() * std::max(0.0f, style.lineSpacing);
  block.lines = int(lines.size());
  // The ascent is negative, as y grows downwards. With ascent -18, descent 6 and a line height of
  // 30, three lines take 2 * 30 + 24 = 84.
  block.height = float(block.lines - 1) * lineHeight + (m.descent - m.ascent);
  for (const Line& line : lines) block.width = std::max(block.width, line.width());

  float top = box.y;
  // Text taller than the box makes this negative, so it sticks out equally above and below.
  if (style.verticalAlign == VerticalAlign::Middle) top += (box.height - block.height) * 0.5f;
  if (style.verticalAlign == VerticalAlign::Bottom) top += box.height - block.height;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    // Each baseline is rounded from the exact sum, so rounding errors do not add up down the
    // block.
    const float baseline = std::round(top - m.ascent + float(i) * lineHeight);
    float left = box.x;
    if (style.align == HorizontalAlign::Centre) left += (box.width - line.width()) * 0.5f;
    if (style.align == HorizontalAlign::Right) left += box.width - line.width();
    left = std::round(left);
    for (const LineGlyph& g : line.glyphs) block.glyphs.push_back({g.glyph, left + g.x, baseline});
  }
  return block;
}

Vec2 TextLayout::measure(const Font& font, std::string_view utf8, float size, float wrapWidth) {
  TextStyle style;
  style.size = size;
  style.wrap = wrapWidth > 0;
  const std::u32string text = decodeUtf8(utf8);
  // The default alignment is top left, so only the box's width matters here, and only when
  // wrapping.
  const TextBlock block = layout(font, text, style, {0, 0, wrapWidth, 0});
  return {block.width, block.height};
}

}  // namespace outpost
