/*
 * Registers the text component, the names of its alignments and the fields a scene can set.
 */
#include "platform/engine/ui/Text.h"

#include <algorithm>

namespace outpost {

// The constant exists for its initialiser, which declares the enum during static initialisation;
// nothing here reads it.
[[maybe_unused]] static const bool outpost_enum_TextAlignment =
    TypeRegistry::declareEnum<Text::Alignment>(
        "TextAlignment", {{"TopLeft", int(Text::Alignment::TopLeft)},
                          {"Top", int(Text::Alignment::Top)},
                          {"TopRight", int(Text::Alignment::TopRight)},
                          {"Left", int(Text::Alignment::Left)},
                          {"Center", int(Text::Alignment::Center)},
                          {"Right", int(Text::Alignment::Right)},
                          {"BottomLeft", int(Text::Alignment::BottomLeft)},
                          {"Bottom", int(Text::Alignment::Bottom)},
                          {"BottomRight", int(Text::Alignment::BottomRight)}});
OUTPOST_COMPONENT(Text);

// Font size and outline width pass through setters that keep them in range: a size of 0 becomes 1
// and a width of -3 becomes 0. Code that assigns the members directly bypasses these limits.
void Text::describe(TypeBuilder<Text>& type) {
  type.inherit<UiGraphic>()
      .field("text", &Text::text)
      .property<int>(
          "fontSize", [](Text& t) { return t.fontSize; },
          [](Text& t, int size) { t.fontSize = std::max(size, 1); })
      .field("alignment", &Text::alignment)
      .field("outlineColor", &Text::outlineColor)
      .property<float>(
          "outlineWidth", [](Text& t) { return t.outlineWidth; },
          [](Text& t, float w) { t.outlineWidth = std::max(w, 0.0f); });
}

}  // namespace outpost
