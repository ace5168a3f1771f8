/*
 * Loads damaged files and then an installed UI font, checking that bad input yields null plus a
 * log line and good input yields usable glyphs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/core/Log.h"
#include "platform/engine/render/Font.h"
#include "platform/engine/render/FontLocator.h"

using namespace outpost;

TEST(Font, DamagedOrWrongFilesAreRefusedWithALogLineNotRead) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string lyingDirectory(64, '\0');
  // The explicit length keeps the embedded zero bytes; without it the string would end at the
  // first one.
  lyingDirectory.replace(0, 6, std::string("\x00\x01\x00\x00\x00\x02", 6));  // 2 tables
  // Table records start at byte 12, with offset and length 8 bytes in. Both are set to 0x1000 =
  // 4096, far past the 64-byte file.
  lyingDirectory.replace(12 + 8, 8, std::string("\x00\x00\x10\x00\x00\x00\x10\x00", 8));
  // Claims 0x7FFFFFFF faces, whose 4-byte offsets alone would need about 8 GB.
  std::string hugeCollection = std::string("ttcf\x00\x01\x00\x00\x7F\xFF\xFF\xFF", 12);
  hugeCollection.resize(64, '\0');
  const Case cases[] = {
      {"outpost-empty.ttf", ""},
      {"outpost-text.ttf", std::string(200, 'x')},
      {"outpost-lying-directory.ttf", lyingDirectory},
      {"outpost-huge-collection.ttc", hugeCollection},
  };
  for (const Case& c : cases) {
    const std::filesystem::path path = dir / c.name;
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the load.
    std::ofstream(path, std::ios::binary) << c.bytes;
    LogSinks::get().takeCaptured();
    EXPECT_EQ(Font::load(path.string(), 5), nullptr) << c.name;
    EXPECT_EQ(Font::load(path.string(), 0), nullptr) << c.name;
    EXPECT_FALSE(LogSinks::get().takeCaptured().empty()) << c.name;
    std::filesystem::remove(path);
  }
  EXPECT_EQ(Font::load("/nonexistent/font.ttf"), nullptr);
}

TEST(Font, TheUiFontLoadsFaceZeroOfTheCollection) {
  FontLookup found = FontLocator::findUiFont();
  if (!found.path) GTEST_SKIP() << found.error;
  auto font = Font::load(*found.path, 0);
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(font->hasGlyph(U'任'));
  // Y grows downwards, so the ascent above the baseline is negative.
  EXPECT_LT(font->metrics(20).ascent, 0);
  EXPECT_GT(font->metrics(20).descent, 0);
  GlyphBitmap glyph = font->rasterize(font->glyphIndex(U'任'), 32);
  EXPECT_GT(glyph.width, 10);
  EXPECT_EQ(glyph.coverage.size(), std::size_t(glyph.width) * std::size_t(glyph.height));
  // A space has a glyph but no ink, hence an empty bitmap.
  EXPECT_EQ(font->rasterize(font->glyphIndex(U' '), 32).width, 0);
}
