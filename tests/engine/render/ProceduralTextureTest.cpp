/*
 * Checks generated texture pictures by comparing their texels, with no window or GL context
 * opened. The same seed must repeat a picture and another seed must change it, and patterns must
 * have contrast and wrap along x without a visible seam. The last test tints the patterns as a
 * material would and writes them to one PNG sheet.
 */
#include "platform/engine/render/ProceduralTexture.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/RenderTestSupport.h"

using namespace outpost;
using namespace outpost::testing;

namespace {

// Texels that differ between two pictures of the same size.
int differences(const Image& a, const Image& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.at(x, y) == b.at(x, y) ? 0 : 1;
  return n;
}

// How far, on average, a channel jumps between neighbouring texels along x, the step from the
// last column back to the first included: a picture that tiles jumps no more at its seam.
float meanStep(const Image& image, int channelIndex, bool acrossSeamOnly) {
  auto value = [&](int x, int y) {
    const Rgba8 p = image.at(x % image.width(), y);
    return channelIndex == 0 ? p.r : channelIndex == 1 ? p.g : p.b;
  };
  float sum = 0;
  int count = 0;
  // For the seam alone x starts at the last column, where x + 1 wraps to column 0. That leaves one
  // pair per row, so a 128 by 128 picture averages 128 steps instead of 16384.
  for (int y = 0; y < image.height(); ++y)
    for (int x = acrossSeamOnly ? image.width() - 1 : 0; x < image.width(); ++x) {
      sum += std::abs(float(value(x, y)) - float(value(x + 1, y)));
      ++count;
    }
  return sum / float(count);
}

}  // namespace

TEST(ProceduralTextureTest, TheSameSeedGivesTheSamePixelsAndAnotherSeedOthers) {
  for (TexturePattern pattern : kAllTexturePatterns) {
    SCOPED_TRACE(patternName(pattern));
    const Image first = ProceduralTexture::make(pattern, 3, 64);
    const Image again = ProceduralTexture::make(pattern, 3, 64);
    ASSERT_EQ(first.width(), 64);
    EXPECT_EQ(first.bytes(), again.bytes());
    if (pattern == TexturePattern::None) continue;
    // 64 * 64 / 10 is 409 in integers, so at least 410 of the 4096 texels must change.
    EXPECT_GT(differences(first, ProceduralTexture::make(pattern, 4, 64)), 64 * 64 / 10);
  }
  const Image clouds = ProceduralTexture::clouds(2, 64);
  EXPECT_EQ(clouds.bytes(), ProceduralTexture::clouds(2, 64).bytes());
  EXPECT_GT(differences(clouds, ProceduralTexture::clouds(5, 64)), 64 * 64 / 10);
}

TEST(ProceduralTextureTest, EveryPatternHasStructureAndTilesWithoutASeam) {
  for (TexturePattern pattern : kAllTexturePatterns) {
    if (pattern == TexturePattern::None) continue;
    SCOPED_TRACE(patternName(pattern));
    const Image image = ProceduralTexture::make(pattern, 1, 128);
    int lo = 255, hi = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const Rgba8 p = image.at(x, y);
        lo = std::min({lo, int(p.r), int(p.g), int(p.b)});
        hi = std::max({hi, int(p.r), int(p.g), int(p.b)});
      }
    EXPECT_GT(hi - lo, 60) << "a pattern that lays out no colour is a plain colour";
    // The seam may be rougher than the average step, but within a bound: an average of 4 allows
    // 13. The added 3 gives room to a channel that hardly varies.
    for (int c = 0; c < 3; ++c)
      EXPECT_LE(meanStep(image, c, true), meanStep(image, c, false) * 2.5f + 3) << "channel " << c;
  }
}

TEST(ProceduralTextureTest, NoPatternIsTheFirstColourAsLit) {
  // Red and green at 0 mix in none of the second or third colour, and blue 128 is a shade of about
  // 1.
  const Image plain = ProceduralTexture::make(TexturePattern::None, 9, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(plain.at(x, y), (Rgba8{0, 0, 128, 255}));
}

TEST(ProceduralTextureTest, SizesAreBroughtToAPowerOfTwoWithinLimits) {
  // Sizes between powers go down, 100 to 64 and not 128; 3 is raised to 8.
  for (auto [asked, made] : {std::pair{100, 64}, {3, 8}, {5000, 1024}, {256, 256}})
    EXPECT_EQ(ProceduralTexture::make(TexturePattern::Noise, 1, asked).width(), made) << asked;
}

// Not a check: a sheet of every pattern in the build folder, to look at.
TEST(ProceduralTextureTest, WritesASheetOfThePatternsToLookAt) {
  const int side = 128;
  Image sheet(side * 7, side * 2);
  int i = 0;
  for (TexturePattern pattern : kAllTexturePatterns) {
    const Image p = ProceduralTexture::make(pattern, 11, side);
    // Index 9 lands in column 2 of row 1, at (256, 128). The sheet has 14 cells, so a fifteenth
    // pattern would need a third row.
    const int ox = (i % 7) * side, oy = (i / 7) * side;
    // Laid out in three colours as a material would: a warm base, a pale second, a dark third.
    const Color a{0.62f, 0.52f, 0.36f}, b{0.85f, 0.82f, 0.74f}, c{0.25f, 0.22f, 0.18f};
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        const Rgba8 t = p.at(x, y);
        // Red blends the first colour into the second, green blends that into the third, and blue
        // scales the result by up to 2; channel() clamps the excess.
        const float s = float(t.r) / 255, g = float(t.g) / 255, shade = float(t.b) / 127.5f;
        auto mixed = [&](float ca, float cb, float cc) {
          return channel(((ca + (cb - ca) * s) * (1 - g) + cc * g) * shade);
        };
        sheet.set(ox + x, oy + y,
                  {std::uint8_t(mixed(a.r, b.r, c.r)), std::uint8_t(mixed(a.g, b.g, c.g)),
                   std::uint8_t(mixed(a.b, b.b, c.b)), 255});
      }
    ++i;
  }
  EXPECT_TRUE(Screenshot::writePng(sheet, buildFile("texture_patterns.png")));
}
