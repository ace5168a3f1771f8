// The coverage of an outline round a glyph, so outlined text needs one extra quad per glyph.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/render/Font.h"

namespace outpost {

// Widths are kept in steps of 1/16 px, so one outline image serves every width that rounds alike.
inline constexpr int kOutlineSteps = 16;
inline constexpr float kMaxOutlineWidth = 64;
// A stamp-count texel of 255 stands for this many stamps; more are as dark as that.
inline constexpr float kOutlineStampScale = 4;

// `glyph` stamped eight times round its place, `width` pixels away (straight and diagonal), as
// bitmaps `ceil(width)` pixels wider on every side, `left` and `top` moved to match. Stamps fall
// between texels for fractional widths and diagonals and are read as a linearly filtered texture
// would be.
struct GlyphOutline {
  GlyphBitmap covered;               ///< The stamps laid over each other opaque.
  std::vector<std::uint8_t> stamps;  ///< Their coverages summed, over kOutlineStampScale.
};

// The two together let the UI shader darken a translucent edge where stamps overlap, as
// blending them one by one would.
GlyphOutline outlineOf(const GlyphBitmap& glyph, float width);

}  // namespace outpost
