// The procedural patterns a material can name: each is a tiling picture made in code, in which
// the material's colours are laid out (bricks and their mortar, planks and their gaps...).
#pragma once

#include <array>

namespace outpost {

enum class TexturePattern {
  None,        ///< The first colour only.
  Noise,       ///< Soft blotches of the second colour: grime, weathered paint.
  Sand,        ///< Wind ripples in the second colour, pebbles in the third.
  Asphalt,     ///< Grainy tarmac; repaired patches and cracks in the third colour.
  Road,        ///< Asphalt with a dashed centre line and edge lines in the second colour.
  Concrete,    ///< Stains and rain streaks in the second colour, panel joints in the third.
  Bricks,      ///< Bricks in courses; mortar in the second colour, odd bricks in the third.
  Planks,      ///< Boards along v; gaps in the second colour, knots in the third.
  Corrugated,  ///< Ridged sheet metal; rust in the second colour.
  Camouflage,  ///< Blotches of the second and third colours over the first.
  Cloth,       ///< A fine weave; fading in the second colour, dirt in the third.
  Metal,       ///< Painted metal; worn scratches in the second colour, rust in the third.
  Plaster,     ///< Mottled render; chipped spots showing the third colour beneath.
};

inline constexpr std::array<TexturePattern, 13> kAllTexturePatterns = {
    TexturePattern::None,       TexturePattern::Noise,      TexturePattern::Sand,
    TexturePattern::Asphalt,    TexturePattern::Road,       TexturePattern::Concrete,
    TexturePattern::Bricks,     TexturePattern::Planks,     TexturePattern::Corrugated,
    TexturePattern::Camouflage, TexturePattern::Cloth,      TexturePattern::Metal,
    TexturePattern::Plaster};

// The name scene files use, "Bricks".
const char* patternName(TexturePattern pattern);

}  // namespace outpost
