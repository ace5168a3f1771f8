/*
 * Collects UI shapes, pictures and text as triangles in one vertex queue and draws them in as few
 * calls as their order allows. Drawing methods pick a source through use() and append vertices; a
 * change of source or texture flushes what is queued first, so later calls land on top. Text also
 * goes through the glyph atlas, which may have to bake glyphs before their quads are queued.
 * Drawing belongs between begin() and end(): begin() discards leftovers, and a flush outside the
 * pair drops the queue instead of drawing it.
 */
#include "platform/engine/render/UiRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/engine/core/Log.h"
#include "platform/engine/render/GlyphOutline.h"
#include "platform/engine/render/TextLayout.h"
#include "platform/engine/render/Utf8.h"

namespace outpost {

namespace {

// Positions are pixels from the top left with y down, so y is flipped for clip space. On a 1280 by
// 720 screen, (320, 180) becomes (-0.5, 0.5).
const std::string_view kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aEdge;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
out float vEdge;
void main() {
  vUv = aUv;
  vColour = aColour;
  vEdge = aEdge;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                     0.0, 1.0);
}
)";

// Everything but outlines: a software renderer would run the outline's path on every pixel of
// every panel if both were one shader.
const std::string_view kUiPlainFragment = R"(
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
layout(location = 0) out vec4 oColour;
void main() { oColour = vColour * texture(uTexture, vUv); }
)";

// With opaque colour the result is just the coverage. With coverage 0.75, two stamps and alpha
// 0.5, each stamp covers 0.5, so 0.75 * 0.75 = 0.5625 shows through and the pixel's alpha is
// 0.4375. Keeping n at 1 or more avoids dividing by zero where no stamp was counted.
const std::string_view kUiFragmentBody = R"(
in vec2 vUv;
in vec4 vColour;
in float vEdge;
uniform sampler2D uTexture;
layout(location = 0) out vec4 oColour;
void main() {
  vec4 texel = texture(uTexture, vUv);
  if (vEdge <= 0.0) {
    oColour = vColour * texel;
    return;
  }
  // An outline: `texel` is its opaque coverage, and vEdge along is the count of glyph stamps over
  // the pixel. Seen as n stamps of equal cover, a translucent edge lets through what n stamps
  // blended one by one would.
  float covered = texel.a;
  float n = max(texture(uTexture, vec2(vUv.x + vEdge, vUv.y)).a * kOutlineStampScale, 1.0);
  float each = 1.0 - pow(max(1.0 - covered, 0.0), 1.0 / n);
  float through = pow(max(1.0 - vColour.a * each, 0.0), n);
  oColour = vec4(vColour.rgb, 1.0 - through);
}
)";

// The scale is written into the source from the C++ constant, so the shader cannot drift from it
// and no uniform has to be set.
std::string fragmentSource() {
  return "const float kOutlineStampScale = " + std::to_string(kOutlineStampScale) + ";\n" +
         std::string(kUiFragmentBody);
}

// Each quarter circle gets 7 points, both ends included, so a rounded rect has 28 outline points
// and costs 28 triangles.
constexpr int kCornerSegments = 6;

}  // namespace

UiRenderer::UiRenderer(GlslDialect dialect)
    : shader_("ui", dialect, kUiVertex, kUiPlainFragment),
      outlineShader_("ui outline", dialect, kUiVertex, fragmentSource()),
      white_(1, 1, TextureFormat::Rgba8),
      vertexArray_(GlVertexArray::create()),
      vertexBuffer_(GlBuffer::create()) {
  // Plain shapes sample this white texel, which leaves their colour unchanged, so they can share
  // the shader with pictures and glyphs.
  const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
  white_.update(0, 0, 1, 1, whitePixel);
  glBindVertexArray(vertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
  const GLsizei stride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  // The null pointer means offset 0, so x and y must stay the first fields of UiVertex. The
  // attribute numbers here match the locations in kUiVertex, and the vertex array remembers the
  // layout and its buffer for every flush.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(UiVertex, colour)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(UiVertex, edge)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

UiRenderer::~UiRenderer() = default;

void UiRenderer::setFont(std::shared_ptr<const Font> font) {
  // Queued glyphs hold UVs into the old atlas, so they must be drawn before it is replaced. A null
  // font leaves no atlas, and text is then skipped.
  flush();
  atlas_ = font ? std::make_unique<GlyphAtlas>(std::move(font)) : nullptr;
}

void UiRenderer::begin(int framebufferWidth, int framebufferHeight) {
  // At least one pixel each way, because the vertex shader divides by this size.
  width_ = std::max(1, framebufferWidth);
  height_ = std::max(1, framebufferHeight);
  clearQueue();
  source_ = Source::Plain;
  texture_ = nullptr;
  active_ = true;
}

void UiRenderer::use(Source source, const Texture* texture) {
  if (source == source_ && texture == texture_) return;
  // Flushing comes before the new source is stored, since flush() reads source_ and texture_ to
  // draw the old batch. Only the pointer is kept, so a texture must outlive the batch that uses
  // it.
  flush();
  source_ = source;
  texture_ = texture;
}

void UiRenderer::vertex(float x, float y, float u, float v, Color c, float edge) {
  vertices_.push_back({x, y, u, v, c, edge});
  // One edged vertex switches the whole batch to the outline shader; vertices with edge 0 take its
  // plain branch and look the same.
  if (edge > 0) edged_ = true;
}

// Two triangles sharing the diagonal from top left to bottom right; there is no index buffer, so
// those two corners are repeated.
void UiRenderer::quad(const PixelRect& r, UvRect uv, Color c, float edge) {
  const float x0 = r.x, y0 = r.y, x1 = r.right(), y1 = r.bottom();
  vertex(x0, y0, uv.u0, uv.v0, c, edge);
  vertex(x1, y0, uv.u1, uv.v0, c, edge);
  vertex(x1, y1, uv.u1, uv.v1, c, edge);
  vertex(x0, y0, uv.u0, uv.v0, c, edge);
  vertex(x1, y1, uv.u1, uv.v1, c, edge);
  vertex(x0, y1, uv.u0, uv.v1, c, edge);
}

void UiRenderer::fillRect(const PixelRect& rect, Color colour) {
  if (rect.width <= 0 || rect.height <= 0 || colour.a <= 0) return;
  use(Source::Plain, nullptr);
  quad(rect, {}, colour);
}

void UiRenderer::drawImage(const PixelRect& rect, const Texture& texture, Color tint, UvRect uv) {
  if (rect.width <= 0 || rect.height <= 0 || tint.a <= 0) return;
  use(Source::Image, &texture);
  quad(rect, uv, tint);
}

void UiRenderer::drawFilled(const PixelRect& rect, const Texture* texture, Color colour,
                            FillSweep sweep, float amount, UvRect uv) {
  // Written as a negated test so that a NaN amount is refused too.
  if (!(amount > 0) || rect.width <= 0 || rect.height <= 0 || colour.a <= 0) return;
  amount = std::min(amount, 1.0f);
  use(texture ? Source::Image : Source::Plain, texture);
  if (sweep == FillSweep::FromLeft) {
    // The UVs are cut by the same share as the rect, so the picture is uncovered, not squeezed:
    // 0.25 of a 200-pixel bar draws 50 pixels with the first quarter of the picture.
    PixelRect part{rect.x, rect.y, rect.width * amount, rect.height};
    quad(part, {uv.u0, uv.v0, uv.u0 + (uv.u1 - uv.u0) * amount, uv.v1}, colour);
    return;
  }
  if (sweep == FillSweep::FromBottom) {
    // The bottom edge stays put and the top rises, so the UVs are cut from the v0 end.
    const float h = rect.height * amount;
    PixelRect part{rect.x, rect.bottom() - h, rect.width, h};
    quad(part, {uv.u0, uv.v1 - (uv.v1 - uv.v0) * amount, uv.u1, uv.v1}, colour);
    return;
  }
  // Clockwise: a fan from the centre, split at the rect's corners so every piece is a triangle
  // with one straight edge on the border.
  const float cx = rect.x + rect.width * 0.5f, cy = rect.y + rect.height * 0.5f;
  const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
  auto uvAt = [&](float px, float py) {
    return Vec2{uv.u0 + (px - rect.x) / rect.width * (uv.u1 - uv.u0),
                uv.v0 + (py - rect.y) / rect.height * (uv.v1 - uv.v0)};
  };
  // Angle 0 is straight up, growing clockwise on screen (y down).
  auto border = [&](float angle) {
    const float dx = std::sin(angle), dy = -std::cos(angle);
    // Finds where the ray from the centre first meets a side. A component near zero is skipped to
    // avoid dividing by it; the direction has unit length, so the other one always brings t down
    // from its start value.
    float t = 1e9f;
    if (std::fabs(dx) > 1e-6f) t = std::min(t, hw / std::fabs(dx));
    if (std::fabs(dy) > 1e-6f) t = std::min(t, hh / std::fabs(dy));
    return Vec2{cx + dx * t, cy + dy * t};
  };
  const float end = amount * 2 * kPi;
  const float corner = std::atan2(hw, hh);  // the top-right corner's angle
  // The start and the four corners, clockwise. For a square these are 0, 45, 135, 225 and 315
  // degrees; the fifth piece runs from the last corner back to the top.
  const std::array<float, 5> stops{0, corner, kPi - corner, kPi + corner, 2 * kPi - corner};
  const Vec2 centreUv = uvAt(cx, cy);
  for (int i = 0; i < 5; ++i) {
    const float a0 = stops.at(std::size_t(i));
    const float a1 = std::min(i < 4 ? stops.at(std::size_t(i) + 1) : 2 * kPi, end);
    // For a square at amount 0.5 the end is 180 degrees: pieces 0 to 45, 45 to 135 and 135 to 180
    // are drawn, and the one starting at 225 stops the loop.
    if (a1 <= a0) break;
    const Vec2 p0 = border(a0), p1 = border(a1);
    const Vec2 t0 = uvAt(p0.x, p0.y), t1 = uvAt(p1.x, p1.y);
    vertex(cx, cy, centreUv.x, centreUv.y, colour);
    vertex(p0.x, p0.y, t0.x, t0.y, colour);
    vertex(p1.x, p1.y, t1.x, t1.y, colour);
  }
}

void UiRenderer::drawRoundedRect(const PixelRect& rect, Color colour, float radius) {
  if (rect.width <= 0 || rect.height <= 0 || colour.a <= 0) return;
  // Half the shorter side is the limit, beyond which the corner arcs would overlap. Under half a
  // pixel the rounding is dropped for a plain quad.
  const float r = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
  if (r < 0.5f) return fillRect(rect, colour);
  use(Source::Plain, nullptr);
  // A convex outline, so a fan from the centre covers it exactly once.
  std::vector<Vec2> outline;
  // Top right, bottom right, bottom left, top left: the order must match the angles below, which
  // start at -90 degrees (straight up, with y down) and turn a quarter per corner.
  const std::array<Vec2, 4> centres{{{rect.right() - r, rect.y + r},
                                     {rect.right() - r, rect.bottom() - r},
                                     {rect.x + r, rect.bottom() - r},
                                     {rect.x + r, rect.y + r}}};
  for (int c = 0; c < 4; ++c)
    for (int s = 0; s <= kCornerSegments; ++s) {
      const float a = (float(c) + float(s) / kCornerSegments) * kPi * 0.5f - kPi * 0.5f;
      outline.push_back({centres.at(std::size_t(c)).x + std::cos(a) * r,
                         centres.at(std::size_t(c)).y + std::sin(a) * r});
    }
  const float cx = rect.x + rect.width * 0.5f, cy = rect.y + rect.height * 0.5f;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    // The modulo joins the last point to the first, closing the outline.
    const Vec2 a = outline.at(i), b = outline.at((i + 1) % outline.size());
    vertex(cx, cy, 0, 0, colour);
    vertex(a.x, a.y, 0, 0, colour);
    vertex(b.x, b.y, 0, 0, colour);
  }
}

void UiRenderer::drawTriangles(const std::vector<Vec2>& points, Color colour) {
  if (colour.a <= 0 || points.size() < 3) return;
  use(Source::Plain, nullptr);
  // Points left over after the last full three are ignored: 7 points draw two triangles.
  for (std::size_t i = 0; i + 2 < points.size(); i += 3)
    for (std::size_t k = i; k < i + 3; ++k) vertex(points.at(k).x, points.at(k).y, 0, 0, colour);
}

void UiRenderer::drawFrame(const PixelRect& rect, Color colour, float thickness) {
  const float t = std::clamp(thickness, 0.0f, std::min(rect.width, rect.height) * 0.5f);
  if (t <= 0) return;
  fillRect({rect.x, rect.y, rect.width, t}, colour);
  fillRect({rect.x, rect.bottom() - t, rect.width, t}, colour);
  // The side strips fit between the top and bottom ones, so a translucent colour is not blended
  // twice at the corners. In a frame 100 high and 4 thick they are 92 high.
  fillRect({rect.x, rect.y + t, t, rect.height - 2 * t}, colour);
  fillRect({rect.right() - t, rect.y + t, t, rect.height - 2 * t}, colour);
}

void UiRenderer::drawText(std::string_view utf8, const PixelRect& rect, const TextStyle& style) {
  if (utf8.empty() || style.colour.a <= 0) return;
  if (!atlas_) {
    if (!warnedNoFont_) log::warning("render: UI text skipped, no font was set");
    warnedNoFont_ = true;
    return;
  }
  const std::u32string text = decodeUtf8(utf8);
  const TextBlock block = TextLayout::layout(atlas_->font(), text, style, rect);
  const bool outlined = style.outline.a > 0 && style.outlineWidth > 0;
  // Checked before baking, so a text whose glyphs are all in the atlas can join the current batch
  // without a flush.
  auto allBaked = [&] {
    for (const PlacedGlyph& g : block.glyphs) {
      if (!atlas_->find(g.glyph, block.pixelSize)) return false;
      if (outlined && !atlas_->findOutline(g.glyph, block.pixelSize, style.outlineWidth))
        return false;
    }
    return true;
  };
  if (!allBaked()) {
    // Baking may grow or restart the atlas, which would move glyphs already queued.
    flush();
    // A restart while baking can lose glyphs baked earlier in the same text, so a second pass puts
    // them back. Whatever is still absent after that is left out when the quads are made.
    for (int attempt = 0; attempt < 2 && !allBaked(); ++attempt)
      for (const PlacedGlyph& g : block.glyphs) {
        atlas_->bake(g.glyph, block.pixelSize);
        if (outlined) atlas_->bakeOutline(g.glyph, block.pixelSize, style.outlineWidth);
      }
  }
  use(Source::Glyphs, nullptr);
  // Read after baking, since the atlas may have grown and the UVs depend on its final size.
  const float sx = 1.0f / float(atlas_->width()), sy = 1.0f / float(atlas_->height());
  auto glyph = [&](const PlacedGlyph& g, const AtlasGlyph* a, Color colour, bool outline) {
    if (!a || a->width == 0 || a->height == 0) return;
    // The pen is rounded to a whole pixel so that the bitmap's texels line up with the screen's.
    const PixelRect where{std::round(g.penX) + float(a->left), g.baseline + float(a->top),
                          float(a->width), float(a->height)};
    const UvRect uv{float(a->x) * sx, float(a->y) * sy, float(a->x + a->width) * sx,
                    float(a->y + a->height) * sy};
    // An outline's vertices carry how far along its stamp counts are.
    quad(where, uv, colour, outline && a->stampsX > a->x ? float(a->stampsX - a->x) * sx : 0.0f);
  };
  // Every outline of the caption goes under every glyph, so a wide edge never covers the
  // neighbouring letter.
  if (outlined)
    for (const PlacedGlyph& g : block.glyphs)
      glyph(g, atlas_->findOutline(g.glyph, block.pixelSize, style.outlineWidth), style.outline,
            true);
  // These share the outlines' batch; triangles in one draw call blend in queue order, so the
  // glyphs still land on top.
  for (const PlacedGlyph& g : block.glyphs)
    glyph(g, atlas_->find(g.glyph, block.pixelSize), style.colour, false);
}

Vec2 UiRenderer::measureText(std::string_view utf8, float size, float wrapWidth) const {
  if (!atlas_) return {};
  return TextLayout::measure(atlas_->font(), utf8, size, wrapWidth);
}

void UiRenderer::flush() {
  if (vertices_.empty()) return;
  // setFont() may flush outside a frame, when there is no valid target size to draw for.
  if (!active_) {
    clearQueue();
    return;
  }
  // White stands in for plain batches, and wherever a picture or atlas is absent.
  GLuint texture = white_.id();
  if (source_ == Source::Image && texture_) texture = texture_->id();
  if (source_ == Source::Glyphs && atlas_) texture = atlas_->texture().id();

  // Every state the UI relies on is set for each flush, so GL calls made by others between flushes
  // do not matter here.
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Alpha of the framebuffer stays opaque so screenshots of the UI look as on screen.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  ShaderProgram& shader = edged_ ? outlineShader_ : shader_;
  shader.use();
  shader.set("uScreen", Vec2{float(width_), float(height_)});
  shader.set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(vertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
  // Replaces the buffer's whole contents, which lets the driver supply fresh storage instead of
  // waiting for the previous batch to finish drawing.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(UiVertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
  clearQueue();
}

void UiRenderer::clearQueue() {
  vertices_.clear();
  // The flag describes the queued vertices, so it must be reset with them, or later plain batches
  // would run the costlier shader.
  edged_ = false;
}

void UiRenderer::end() {
  // Must come before active_ is cleared, or the last batch would be dropped undrawn.
  flush();
  active_ = false;
  glDisable(GL_BLEND);
  // Depth writes are turned back on because the mask also blocks glClear() on the depth buffer.
  // Depth testing and face culling stay off, so a pass that needs them has to enable them.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace outpost
