/*
 * Reads a font file whole into memory, checks its table directory, then lets stb_truetype work
 * straight from those bytes. The bounds checks run before stbtt_InitFont, and a failed load logs a
 * line and yields null. From then on the data is only read, and measuring and drawing both turn
 * font units into pixels through scale(), so bitmaps, advances and kerning at one pixel size
 * agree.
 */
#include "platform/engine/render/Font.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "platform/engine/core/Log.h"
#include "platform/engine/render/FontLocator.h"

namespace outpost {

namespace {
// at() throws past the end, so callers check the range first. The bytes 00 0C read as 12.
std::uint32_t bigEndian(const std::vector<unsigned char>& d, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | d.at(at + std::size_t(i));
  return v;
}

// stb_truetype follows the file's offsets without checking them, so a truncated or damaged file
// is turned away here: the face's table directory and every table must lie inside the file.
bool tablesInsideFile(const std::vector<unsigned char>& d, std::size_t face) {
  // The directory is a 12-byte header, with the table count at byte 4, then 16 bytes a table: 10
  // tables need 172 bytes from the face's start.
  if (face + 12 > d.size()) return false;
  const std::size_t tables = bigEndian(d, face + 4, 2);
  if (face + 12 + tables * 16 > d.size()) return false;
  for (std::size_t t = 0; t < tables; ++t) {
    const std::size_t record = face + 12 + t * 16;
    // Both are 64-bit because two large 32-bit values could wrap to a small sum and pass the check
    // below.
    const std::uint64_t start = bigEndian(d, record + 8, 4), length = bigEndian(d, record + 12, 4);
    if (start + length > d.size()) return false;
  }
  return tables > 0;
}
}  // namespace

std::shared_ptr<Font> Font::load(const std::string& path, int face) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    log::error("render: cannot open font " + path);
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  font->path_ = path;
  font->data_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (font->data_.size() < 64) {
    log::error("render: " + path + " is not a font file");
    return nullptr;
  }
  const int faces = stbtt_GetNumberOfFonts(font->data_.data());
  // A collection lists its faces' offsets after a 12-byte header.
  const bool listed = faces > 0 && face >= 0 && face < faces &&
                      12 + 4 * std::size_t(face) + 4 <= font->data_.size();
  // An unlisted face gets -1 without asking stb, which would otherwise read an offset entry that
  // may lie outside the file; the next test then rejects it.
  const int offset = listed ? stbtt_GetFontOffsetForIndex(font->data_.data(), face) : -1;
  if (offset < 0 || !tablesInsideFile(font->data_, std::size_t(offset)) ||
      !stbtt_InitFont(&font->info_, font->data_.data(), offset)) {
    log::error("render: " + path + " has no usable font face " + std::to_string(face));
    return nullptr;
  }
  return font;
}

std::shared_ptr<Font> Font::loadUiFont() {
  FontLookup found = FontLocator::findUiFont();
  if (!found.path) {
    log::error("render: " + found.error);
    return nullptr;
  }
  return load(*found.path, 0);
}

// Sizes that are not positive, NaN included, count as 1 pixel. With ascent 800 and descent -200,
// 20 pixels give 20 / 1000 = 0.02.
float Font::scale(float pixelSize) const {
  return stbtt_ScaleForPixelHeight(&info_, pixelSize > 0 ? pixelSize : 1.0f);
}

int Font::glyphIndex(char32_t codepoint) const {
  return stbtt_FindGlyphIndex(&info_, int(codepoint));
}

FontMetrics Font::metrics(float pixelSize) const {
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_, &ascent, &descent, &gap);
  const float s = scale(pixelSize);
  // Font units have y up, so the signs flip: at scale 0.02, ascent 800 becomes -16 and descent
  // -200 becomes 4.
  return {-float(ascent) * s, -float(descent) * s, float(gap) * s};
}

float Font::advance(int glyph, float pixelSize) const {
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info_, glyph, &advance, &bearing);
  return float(advance) * scale(pixelSize);
}

float Font::kerning(int left, int right, float pixelSize) const {
  return float(stbtt_GetGlyphKernAdvance(&info_, left, right)) * scale(pixelSize);
}

GlyphBitmap Font::rasterize(int glyph, float pixelSize) const {
  GlyphBitmap bitmap;
  const float s = scale(pixelSize);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&info_, glyph, s, s, &x0, &y0, &x1, &y1);
  bitmap.left = x0;
  bitmap.top = y0;
  bitmap.width = std::max(0, x1 - x0);
  bitmap.height = std::max(0, y1 - y0);
  if (bitmap.width == 0 || bitmap.height == 0) return bitmap;  // a space
  // Rows are packed without padding, the stride being the width, and GlyphAtlas::bake relies on
  // that when it copies them.
  bitmap.coverage.resize(std::size_t(bitmap.width) * std::size_t(bitmap.height));
  stbtt_MakeGlyphBitmap(&info_, bitmap.coverage.data(), bitmap.width, bitmap.height, bitmap.width,
                        s, s, glyph);
  return bitmap;
}

}  // namespace outpost
