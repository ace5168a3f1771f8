/*
 * Draws through a UiRenderer into an offscreen picture and reads pixels back to check placement,
 * colour, layering, fills and text. The fixture clears the picture and calls begin before each
 * test; the test makes its draws, calls end and only then captures. Tests that need several
 * pictures clear and call begin again for each. The font is loaded once for the suite, while the
 * renderer and its glyph atlas are new for each test, so glyph counts and warnings do not carry
 * over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/render/RenderTestSupport.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/render/Font.h"
#include "platform/engine/render/UiRenderer.h"

using namespace outpost;
using namespace outpost::testing;

namespace {

constexpr Color kBackground{0.1f, 0.1f, 0.1f};

// Gives each test a renderer that is already between begin and end, on a picture cleared to
// kBackground.
class UiRendererTest : public OffscreenTest {
 protected:
  static void SetUpTestSuite() {
    OffscreenTest::SetUpTestSuite();
    font_ = Font::loadUiFont();
  }
  static void TearDownTestSuite() {
    // The pointer is static, so without this the suite's hold on the font would last until the
    // program exits.
    font_.reset();
    OffscreenTest::TearDownTestSuite();
  }
  void SetUp() override {
    OffscreenTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function. Without this
    // check the renderer would be built and GL called although the base had given up.
    if (IsSkipped() || HasFatalFailure()) return;
    ui_ = std::make_unique<UiRenderer>(dialect());
    glClearColor(kBackground.r, kBackground.g, kBackground.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ui_->begin(kTestWidth, kTestHeight);
  }
  void TearDown() override {
    // The renderer goes first, while what the base SetUp prepared for it still stands.
    ui_.reset();
    OffscreenTest::TearDown();
  }
  // A new renderer has no font and skips text, so tests that draw text call this before their
  // first drawText.
  void needFont() {
    if (!font_) GTEST_SKIP() << "no UI font; install fonts-wqy-microhei";
    ui_->setFont(font_);
  }
  // Pixels of `colour` inside a rect of the picture.
  static int count(const Image& image, const PixelRect& r, Color colour, int tolerance = 40) {
    // Right and bottom edges are left out, so a 100 x 20 rect can count at most 2000 pixels. Parts
    // of the rect outside the picture count as nothing.
    int n = 0;
    for (int y = int(r.y); y < int(r.bottom()); ++y)
      for (int x = int(r.x); x < int(r.right()); ++x)
        if (image.contains(x, y)) n += near(image.at(x, y), colour, tolerance);
    return n;
  }

  static inline std::shared_ptr<Font> font_;
  std::unique_ptr<UiRenderer> ui_;
};

}  // namespace

TEST_F(UiRendererTest, RectsCoverExactlyTheirPixelsAndBlendByAlpha) {
  ui_->fillRect({10, 20, 30, 40}, {1, 0, 0});
  ui_->fillRect({100, 20, 30, 40}, {1, 1, 1, 0.5f});
  ui_->end();
  const Image image = capture();
  // A rect at (10, 20) of 30 x 40 covers x 10 to 39 and y 20 to 59. The checks sit on the first
  // and last pixel inside and on the nearest ones outside.
  EXPECT_TRUE(colourIs(image.at(10, 20), {1, 0, 0}, 1)) << "top-left origin, y down";
  EXPECT_TRUE(colourIs(image.at(39, 59), {1, 0, 0}, 1));
  EXPECT_TRUE(colourIs(image.at(40, 59), kBackground, 1));
  EXPECT_TRUE(colourIs(image.at(39, 60), kBackground, 1));
  EXPECT_TRUE(colourIs(image.at(9, 20), kBackground, 1));
  // Half white over the 0.1 background: 0.5 * 1 + 0.5 * 0.1 = 0.55. The picture itself must stay
  // opaque, whatever the alpha of what is drawn on it.
  EXPECT_TRUE(colourIs(image.at(115, 40), {0.55f, 0.55f, 0.55f}, 2));
  EXPECT_EQ(image.at(115, 40).a, 255);
}

TEST_F(UiRendererTest, LaterDrawsGoOnTopAcrossTexturesToo) {
  Image picture(1, 1, {0, 0, 255, 255});
  auto texture = Texture::fromImage(picture);
  // The three rects lie inside each other, with a textured one between two plain ones. Grouping
  // draws by texture without regard to order would put the green under the blue.
  ui_->fillRect({0, 0, 100, 100}, {1, 0, 0});
  ui_->drawImage({20, 20, 60, 60}, *texture);
  ui_->fillRect({40, 40, 20, 20}, {0, 1, 0});
  ui_->end();
  const Image image = capture();
  EXPECT_TRUE(colourIs(image.at(10, 10), {1, 0, 0}, 1));
  EXPECT_TRUE(colourIs(image.at(30, 30), {0, 0, 1}, 1));
  EXPECT_TRUE(colourIs(image.at(50, 50), {0, 1, 0}, 1));
}

TEST_F(UiRendererTest, ImagesShowTheChosenPartOfATextureTinted) {
  Image picture(2, 1, {255, 255, 255, 255});
  picture.set(1, 0, {0, 0, 0, 255});
  TextureOptions crisp;
  // Smoothing would blend the white and black texels across the stretched picture, and the samples
  // would no longer be pure.
  crisp.smooth = false;
  auto texture = Texture::fromImage(picture, crisp);
  // The tint multiplies the texture: white times (1, 1, 0) is yellow, and black stays black.
  ui_->drawImage({0, 0, 100, 50}, *texture, {1, 1, 0});
  ui_->drawImage({0, 100, 100, 50}, *texture, {1, 1, 1}, {0.5f, 0, 1, 1});  // right half only
  ui_->end();
  const Image image = capture();
  EXPECT_TRUE(colourIs(image.at(25, 25), {1, 1, 0}, 1));
  EXPECT_TRUE(colourIs(image.at(75, 25), {0, 0, 0}, 1));
  // Drawing the whole texture would make this pixel white, as its left texel is.
  EXPECT_TRUE(colourIs(image.at(25, 125), {0, 0, 0}, 1));
}

TEST_F(UiRendererTest, FillAmountsDrawOnlyThatShareOfTheRect) {
  const Color bar{0, 1, 0};
  ui_->drawFilled({0, 0, 100, 20}, nullptr, bar, FillSweep::FromLeft, 0.25f);
  // Half of a rect from y 40 to 140 filled upwards covers y 90 to 139, so a sample at 130 is
  // filled and one at 50 is not.
  ui_->drawFilled({0, 40, 20, 100}, nullptr, bar, FillSweep::FromBottom, 0.5f);
  ui_->drawFilled({100, 40, 100, 100}, nullptr, bar, FillSweep::Clockwise, 0.25f);
  ui_->drawFilled({220, 40, 80, 80}, nullptr, bar, FillSweep::Clockwise, 0.0f);
  ui_->drawFilled({220, 0, 80, 20}, nullptr, bar, FillSweep::FromLeft, 7.0f);  // clamped
  ui_->end();
  const Image image = capture();
  // Horizontal from the left.
  EXPECT_EQ(count(image, {0, 0, 100, 20}, bar, 2), 25 * 20);
  EXPECT_TRUE(colourIs(image.at(20, 10), bar, 2));
  EXPECT_TRUE(colourIs(image.at(30, 10), kBackground, 2));
  // Vertical from the bottom.
  EXPECT_TRUE(colourIs(image.at(10, 130), bar, 2));
  EXPECT_TRUE(colourIs(image.at(10, 50), kBackground, 2));
  // A quarter clockwise from twelve o'clock is the top-right quadrant.
  EXPECT_TRUE(colourIs(image.at(175, 65), bar, 2));
  EXPECT_TRUE(colourIs(image.at(125, 65), kBackground, 2));
  EXPECT_TRUE(colourIs(image.at(175, 115), kBackground, 2));
  // A quarter of 100 x 100 is 2500 pixels; the margin leaves room for how the edges of the sweep
  // fall on pixels.
  EXPECT_NEAR(count(image, {100, 40, 100, 100}, bar, 2), 2500, 120);
  EXPECT_EQ(count(image, {220, 40, 80, 80}, bar, 2), 0);
  EXPECT_EQ(count(image, {220, 0, 80, 20}, bar, 2), 80 * 20);
}

TEST_F(UiRendererTest, RadialFillSweepsPastEveryCornerOfTheRect) {
  const Color bar{1, 1, 1};
  const PixelRect r{40, 40, 160, 80};
  for (float amount : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f}) {
    glClear(GL_COLOR_BUFFER_BIT);
    ui_->begin(kTestWidth, kTestHeight);
    ui_->drawFilled(r, nullptr, bar, FillSweep::Clockwise, amount);
    ui_->end();
    const Image image = capture();
    // The swept area of a rect is not proportional to the angle, so check the right corners
    // are covered by the time the sweep has passed them.
    const float sweep = amount * 360;
    // The angle from twelve o'clock to the top-right corner. For 160 x 80 it is about 63.4
    // degrees, which puts the others at 116.6, 243.4 and 296.6. An amount of 0.3 sweeps 108
    // degrees and has passed one corner, 0.7 sweeps 252 and has passed three. The samples lie two
    // pixels inside the corners, so their angles differ slightly from these; the extra 2 degrees
    // allow for that.
    const float cornerAngle = std::atan2(r.width / 2, r.height / 2) * kRadToDeg;
    EXPECT_EQ(near(image.at(int(r.right()) - 2, int(r.y) + 2), bar, 2), sweep > cornerAngle + 2);
    EXPECT_EQ(near(image.at(int(r.right()) - 2, int(r.bottom()) - 2), bar, 2),
              sweep > 180 - cornerAngle + 2);
    EXPECT_EQ(near(image.at(int(r.x) + 2, int(r.bottom()) - 2), bar, 2),
              sweep > 180 + cornerAngle + 2);
    EXPECT_EQ(near(image.at(int(r.x) + 2, int(r.y) + 2), bar, 2), sweep > 360 - cornerAngle + 2);
  }
}

TEST_F(UiRendererTest, ButtonsCanBeRoundedOrFramed) {
  const Color fill{0.9f, 0.6f, 0.1f};
  ui_->drawRoundedRect({10, 10, 100, 60}, fill, 20);
  ui_->drawFrame({150, 10, 100, 60}, fill, 4);
  ui_->end();
  const Image image = capture();
  EXPECT_TRUE(colourIs(image.at(60, 40), fill, 2));
  EXPECT_TRUE(colourIs(image.at(60, 11), fill, 2)) << "straight edges reach the rect";
  // This pixel is inside the rect but about 26 pixels from (30, 30), the centre of the corner's
  // arc, which has a radius of 20.
  EXPECT_TRUE(colourIs(image.at(11, 11), kBackground, 2)) << "corners are cut round";
  EXPECT_TRUE(colourIs(image.at(151, 11), fill, 2));
  EXPECT_TRUE(colourIs(image.at(248, 68), fill, 2));
  EXPECT_TRUE(colourIs(image.at(200, 40), kBackground, 2)) << "a frame is hollow";
}

TEST_F(UiRendererTest, TextIsAlignedInsideItsRect) {
  needFont();
  const Color ink{1, 1, 1};
  TextStyle style;
  style.size = 20;
  style.colour = ink;
  // Clears and draws the text alone for each pair of alignments, so ink from an earlier call
  // cannot be counted. Both alignments are set each time because `style` is shared between calls.
  auto inkAt = [&](HorizontalAlign h, VerticalAlign v, const PixelRect& part) {
    glClear(GL_COLOR_BUFFER_BIT);
    ui_->begin(kTestWidth, kTestHeight);
    style.align = h;
    style.verticalAlign = v;
    ui_->drawText("任务 1", {0, 0, kTestWidth, kTestHeight}, style);
    ui_->end();
    return count(capture(), part, ink);
  };
  const PixelRect left{0, 0, 100, kTestHeight}, right{220, 0, 100, kTestHeight};
  const PixelRect top{0, 0, kTestWidth, 40}, bottom{0, kTestHeight - 40, kTestWidth, 40};
  EXPECT_GT(inkAt(HorizontalAlign::Left, VerticalAlign::Top, left), 30);
  EXPECT_EQ(inkAt(HorizontalAlign::Left, VerticalAlign::Top, right), 0);
  EXPECT_GT(inkAt(HorizontalAlign::Right, VerticalAlign::Top, right), 30);
  EXPECT_EQ(inkAt(HorizontalAlign::Right, VerticalAlign::Top, left), 0);
  EXPECT_GT(inkAt(HorizontalAlign::Centre, VerticalAlign::Bottom, bottom), 30);
  EXPECT_EQ(inkAt(HorizontalAlign::Centre, VerticalAlign::Bottom, top), 0);
  EXPECT_EQ(inkAt(HorizontalAlign::Centre, VerticalAlign::Middle, top), 0);
  EXPECT_EQ(inkAt(HorizontalAlign::Centre, VerticalAlign::Middle, bottom), 0);
  EXPECT_EQ(inkAt(HorizontalAlign::Centre, VerticalAlign::Middle, left), 0);
}

TEST_F(UiRendererTest, OutlinesEdgeEveryGlyphAsWideAsAskedAndNeverCoverTheFill) {
  needFont();
  const Color ground{0.5f, 0.5f, 0.5f}, fill{1, 1, 0}, edge{0, 0, 1};
  TextStyle style;
  style.size = 28;
  style.colour = fill;
  const PixelRect where{10, 10, 300, 60};
  auto draw = [&](Color outline, float width) {
    glClear(GL_COLOR_BUFFER_BIT);
    ui_->begin(kTestWidth, kTestHeight);
    ui_->fillRect({0, 0, kTestWidth, kTestHeight}, ground);
    style.outline = outline;
    style.outlineWidth = width;
    ui_->drawText("任务 Mission 7", where, style);
    ui_->end();
    return capture();
  };
  // The same text without an outline is the reference that shows where the ink is. It can be
  // compared pixel by pixel because text, size and rect are the same in every picture.
  const Image plain = draw({}, 0);
  // Looks at a square around the pixel, `reach` to each side. Anything that is not clearly ground
  // counts as ink, including the soft rims of glyphs.
  auto inkAround = [&](int x, int y, int reach) {
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx)
        if (plain.contains(x + dx, y + dy) && !near(plain.at(x + dx, y + dy), ground, 10))
          return true;
    return false;
  };
  // Both widths in one renderer, so an outline baked for one width must not serve the other.
  for (int width : {1, 4}) {
    SCOPED_TRACE("outline width " + std::to_string(width));
    const Image outlined = draw(edge, float(width));
    int fillLost = 0, edgesChecked = 0, edgesMissing = 0, tooFar = 0;
    for (int y = 0; y < kTestHeight; ++y)
      for (int x = 0; x < kTestWidth; ++x) {
        // Only solid ink is tested here. Soft rim pixels mix with whatever lies behind them, so an
        // outline may rightly change their colour.
        if (near(plain.at(x, y), fill, 20)) {
          fillLost += !near(outlined.at(x, y), fill, 40);
          // `width` pixels straight out from solid ink, the edge is solid too.
          for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int ex = x + dx * width, ey = y + dy * width;
            // With a width of 4, ink at (50, 30) leads to checks at (54, 30), (46, 30), (50, 34)
            // and (50, 26). A place that holds ink of its own is passed over, as the fill belongs
            // there and not the edge.
            if (!plain.contains(ex, ey) || !near(plain.at(ex, ey), ground, 10)) continue;
            ++edgesChecked;
            edgesMissing += !near(outlined.at(ex, ey), edge, 40);
          }
        } else if (!inkAround(x, y, width + 1)) {
          // One pixel beyond the width is allowed for a soft outer rim. At width 4 a pixel must
          // stay ground when the 11 x 11 square around it holds no ink.
          tooFar += !near(outlined.at(x, y), ground, 10);
        }
      }
    EXPECT_EQ(fillLost, 0) << "the edge drawn over glyphs";
    // Without this, a picture with no ink would pass, since nothing would be found missing.
    EXPECT_GT(edgesChecked, 100);
    EXPECT_EQ(edgesMissing, 0);
    EXPECT_EQ(tooFar, 0) << "edge pixels further out than the width";
  }
}

TEST_F(UiRendererTest, GlyphsAreBakedOnceOnFirstUseAndTheAtlasGrowsForManyOfThem) {
  needFont();
  TextStyle style;
  style.size = 48;
  style.colour = {1, 1, 1};
  ui_->drawText("任务", {0, 0, 320, 60}, style);
  // Glyphs are baked during drawText, so the count can be read before end.
  const std::size_t afterFirst = ui_->atlas()->glyphCount();
  ui_->drawText("任务", {0, 60, 320, 60}, style);
  EXPECT_EQ(ui_->atlas()->glyphCount(), afterFirst);
  const int startHeight = ui_->atlas()->height();
  // A few hundred distinct ideographs at a large size outgrow the first sheet.
  std::string many;
  for (char32_t c = 0x4E00; c < 0x4E00 + 300; ++c) {
    // Encodes the code point as three UTF-8 bytes, which fits everything from U+0800 to U+FFFF.
    // U+4E00 becomes E4 B8 80.
    many += char(0xE0 | (c >> 12));
    many += char(0x80 | ((c >> 6) & 0x3F));
    many += char(0x80 | (c & 0x3F));
  }
  // The atlas grows in mid-picture, after text has already been drawn from the smaller sheet.
  ui_->drawText(many, {0, 0, 320, 180}, style);
  EXPECT_GT(ui_->atlas()->height(), startHeight);
  ui_->end();
  // Text drawn after the atlas grew still lands right.
  glClear(GL_COLOR_BUFFER_BIT);
  ui_->begin(kTestWidth, kTestHeight);
  ui_->drawText("任务 Mission", {0, 0, 320, 60}, style);
  ui_->end();
  EXPECT_GT(count(capture(), {0, 0, 320, 60}, {1, 1, 1}), 200);
  // Nothing may land below the text's own rect, where wrongly placed glyphs would show up.
  EXPECT_EQ(count(capture(), {0, 70, 320, 110}, {1, 1, 1}), 0);
}

TEST_F(UiRendererTest, AFullAtlasStartsOverAndKeepsDrawing) {
  needFont();
  TextStyle style;
  style.size = 120;
  style.colour = {1, 1, 1};
  style.wrap = true;
  // Thousands of huge glyphs cannot all fit even in the largest atlas.
  for (char32_t start = 0x4E00; start < 0x4E00 + 1200; start += 100) {
    // Twelve chunks of 100 new glyphs each are drawn between one begin and end, so room runs out
    // while a picture is being drawn.
    std::string chunk;
    for (char32_t c = start; c < start + 100; ++c) {
      chunk += char(0xE0 | (c >> 12));
      chunk += char(0x80 | ((c >> 6) & 0x3F));
      chunk += char(0x80 | (c & 0x3F));
    }
    ui_->drawText(chunk, {0, 0, 320, 180}, style);
  }
  ui_->end();
  glClear(GL_COLOR_BUFFER_BIT);
  ui_->begin(kTestWidth, kTestHeight);
  style.size = 40;
  ui_->drawText("Mission 任务", {0, 0, 320, 60}, style);
  ui_->end();
  EXPECT_GT(count(capture(), {0, 0, 320, 60}, {1, 1, 1}), 150);
  // The height stays within its bound, so room for the later glyphs came from starting over and
  // not from growing further.
  EXPECT_LE(ui_->atlas()->height(), 2048);
}

TEST_F(UiRendererTest, TextWithoutAFontIsSkippedWithOneWarning) {
  // Takes away lines logged earlier, so that only warnings from the draws below are counted.
  LogSinks::get().takeCaptured();
  ui_->drawText("任务", {0, 0, 100, 40}, {});
  ui_->drawText("again", {0, 0, 100, 40}, {});
  ui_->end();
  int warnings = 0;
  for (const LogLine& line : LogSinks::get().takeCaptured())
    warnings += line.level == LogLevel::Warning && line.text.find("font") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(ui_->measureText("任务", 20), Vec2(0, 0));
  // Each pixel still has the background colour, so neither call drew anything.
  EXPECT_EQ(count(capture(), {0, 0, kTestWidth, kTestHeight}, kBackground, 1),
            kTestWidth * kTestHeight);
}

TEST_F(UiRendererTest, MalformedUtf8DrawsReplacementBoxesInsteadOfFailing) {
  needFont();
  TextStyle style;
  style.colour = {1, 1, 1};
  // The 5 bytes are "ok " and the first two of a three-byte sequence, so the text ends in the
  // middle of a character.
  ui_->drawText(std::string("ok \xE4\xBB", 5), {0, 0, 200, 40}, style);
  ui_->end();
  EXPECT_GT(count(capture(), {0, 0, 200, 40}, {1, 1, 1}), 10);
}
