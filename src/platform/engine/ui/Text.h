// A line or block of text drawn in its object's rectangle.
#pragma once

#include <string>

#include "platform/engine/ui/UiGraphic.h"

namespace outpost {

class Text : public UiGraphic {
 public:
  enum class Alignment {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
  };

  std::string text;   // UTF-8; '\n' breaks lines
  int fontSize = 14;  // glyph height in reference pixels, > 0
  Alignment alignment = Alignment::TopLeft;
  // An edge drawn round every glyph, so the text reads over sand and sky alike; alpha 0 for none.
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 2;  // reference pixels, >= 0

  static void describe(TypeBuilder<Text>& type);
};

}  // namespace outpost
