// Places the glyphs of a text in a rect: lines, wrapping, kerning and alignment.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/Font.h"
#include "platform/engine/render/PixelRect.h"
#include "platform/engine/render/TextStyle.h"

namespace outpost {

struct PlacedGlyph {
  int glyph = 0;
  float penX = 0;      ///< Pixels; the bitmap goes at round(penX) + its left offset.
  float baseline = 0;  ///< Pixels, whole.
};

struct TextBlock {
  std::vector<PlacedGlyph> glyphs;
  int pixelSize = 0;  ///< The size glyphs must be baked at.
  int lines = 0;
  float width = 0;   ///< Widest line, pixels.
  float height = 0;  ///< From the first line's ascender to the last one's descender.
};

class TextLayout {
 public:
  static int pixelSizeFor(float size);
  // `box` places and aligns the text; with wrap on, its width limits the lines.
  static TextBlock layout(const Font& font, std::u32string_view text, const TextStyle& style,
                          const PixelRect& box);
  // Size the text needs; wrapWidth > 0 wraps at that width.
  static Vec2 measure(const Font& font, std::string_view utf8, float size, float wrapWidth = 0);
};

}  // namespace outpost
