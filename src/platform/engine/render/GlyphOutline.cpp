/*
 * Builds an outline by sampling the glyph at eight shifted positions and accumulating two results
 * per pixel: how much the stamps cover together, and the plain sum of their coverages. Both are
 * computed in floating point and turned into bytes only at the end, so rounding does not build up
 * from stamp to stamp.
 */
#include "platform/engine/render/GlyphOutline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace outpost {

namespace {

struct Stamp {
  float dx, dy;
};

}  // namespace

GlyphOutline outlineOf(const GlyphBitmap& glyph, float width) {
  const float w = std::clamp(width, 0.0f, kMaxOutlineWidth);
  // Rounded up so a fractional shift still fits: a width of 1.5 pads by 2, making a glyph 10 wide
  // 14 wide.
  const int pad = int(std::ceil(w));
  GlyphOutline outline;
  GlyphBitmap& out = outline.covered;
  // A blank glyph, or one with too few coverage bytes, gives an empty bitmap and no stamps.
  if (glyph.width <= 0 || glyph.height <= 0 ||
      glyph.coverage.size() < std::size_t(glyph.width) * std::size_t(glyph.height))
    return outline;
  out.width = glyph.width + 2 * pad;
  out.height = glyph.height + 2 * pad;
  out.left = glyph.left - pad;
  out.top = glyph.top - pad;
  const std::size_t texels = std::size_t(out.width) * std::size_t(out.height);
  std::vector<float> stamped(texels, 0.0f);
  // What each pixel lets through of what is under it after every stamp.
  std::vector<float> through(texels, 1.0f);
  auto texel = [&](int x, int y) {
    // Zero outside the glyph lets the filter below fade out at its edges.
    if (x < 0 || y < 0 || x >= glyph.width || y >= glyph.height) return 0.0f;
    return float(glyph.coverage[std::size_t(y) * std::size_t(glyph.width) + std::size_t(x)]) /
           255.0f;
  };
  // About the square root of one half, so diagonal stamps move as far as straight ones.
  constexpr float d = 0.7071f;
  const std::array<Stamp, 8> stamps{
      {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {d, d}, {-d, d}, {d, -d}, {-d, -d}}};
  for (const Stamp& s : stamps) {
    const float sx = s.dx * w, sy = s.dy * w;
    for (int oy = 0; oy < out.height; ++oy) {
      // Where this pixel's centre falls in the stamped glyph, in texels; outside the stamp's
      // quad nothing is drawn at all.
      const float v = float(oy - pad) + 0.5f - sy;
      if (v < 0 || v >= float(glyph.height)) continue;
      const float fy = v - 0.5f;
      const int y0 = int(std::floor(fy));
      const float ty = fy - float(y0);
      for (int ox = 0; ox < out.width; ++ox) {
        // With a pad of 2 and a shift of 1.5 to the right, column 2 gives -1 and is skipped;
        // column 3 gives 0, so it blends half of the glyph's first column with half of nothing.
        const float u = float(ox - pad) + 0.5f - sx;
        if (u < 0 || u >= float(glyph.width)) continue;
        const float fx = u - 0.5f;
        const int x0 = int(std::floor(fx));
        const float tx = fx - float(x0);
        const float top = texel(x0, y0) * (1 - tx) + texel(x0 + 1, y0) * tx;
        const float bottom = texel(x0, y0 + 1) * (1 - tx) + texel(x0 + 1, y0 + 1) * tx;
        const float c = top * (1 - ty) + bottom * ty;
        const std::size_t i = std::size_t(oy) * std::size_t(out.width) + std::size_t(ox);
        stamped[i] += c;
        through[i] *= 1 - c;
      }
    }
  }
  auto byte = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  out.coverage.resize(texels);
  outline.stamps.resize(texels);
  for (std::size_t i = 0; i < texels; ++i) {
    // Two stamps of coverage 0.5 let 0.25 through, so this stores 191, while their sum of 1 over
    // the scale of 4 is stored as 64.
    out.coverage[i] = byte(1 - through[i]);
    outline.stamps[i] = byte(stamped[i] / kOutlineStampScale);
  }
  return outline;
}

}  // namespace outpost
