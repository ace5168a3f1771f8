// A TrueType face read with stb_truetype: glyph lookup, metrics and coverage bitmaps.
#pragma once

#include <stb_truetype.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace outpost {

// In pixels at a given size; y grows downwards from the baseline, so `ascent` is negative.
struct FontMetrics {
  float ascent = 0;   ///< Top of the tallest glyphs above the baseline (negative y).
  float descent = 0;  ///< Bottom of descenders below the baseline (positive y).
  float lineGap = 0;
  float lineHeight() const { return descent - ascent + lineGap; }
};

struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0, top = 0;  ///< Offset of the bitmap's top-left from the pen on the baseline.
  std::vector<std::uint8_t> coverage;  ///< width * height bytes, rows top first.
};

class Font {
 public:
  // `face` picks one font out of a .ttc collection. Null, with a log line, on failure.
  static std::shared_ptr<Font> load(const std::string& path, int face = 0);
  // The CJK-capable UI font (FontLocator), face 0. Null, with an error naming the package to
  // install, when there is none.
  static std::shared_ptr<Font> loadUiFont();

  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // 0 is the font's "missing glyph" box.
  int glyphIndex(char32_t codepoint) const;
  bool hasGlyph(char32_t codepoint) const { return glyphIndex(codepoint) != 0; }
  // `pixelSize` is the distance from the highest ascender to the lowest descender.
  FontMetrics metrics(float pixelSize) const;
  float advance(int glyph, float pixelSize) const;
  float kerning(int left, int right, float pixelSize) const;
  GlyphBitmap rasterize(int glyph, float pixelSize) const;
  const std::string& path() const { return path_; }

 private:
  Font() = default;
  float scale(float pixelSize) const;

  std::string path_;
  std::vector<unsigned char> data_;  // stb keeps pointers into this
  stbtt_fontinfo info_{};
};

}  // namespace outpost
