// How a piece of UI text is drawn: size, colour, alignment in its rect, wrapping.
#pragma once

#include "platform/engine/core/Math.h"

namespace outpost {

enum class HorizontalAlign { Left, Centre, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
  float size = 24;  ///< Pixels from ascender to descender; rounded to whole pixels. [Limit: 1..512]
  Color colour{1, 1, 1, 1};
  HorizontalAlign align = HorizontalAlign::Left;
  VerticalAlign verticalAlign = VerticalAlign::Top;
  bool wrap = false;          ///< Break lines to fit the rect's width (between words, or any CJK).
  float lineSpacing = 1.0f;   ///< Multiplies the font's line height.
  Color outline{0, 0, 0, 0};  ///< Drawn round every glyph first; alpha 0 for none.
  float outlineWidth = 0;     ///< Pixels.
};

}  // namespace outpost
