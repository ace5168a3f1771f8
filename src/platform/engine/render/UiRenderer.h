// Draws the 2D layer over the world: rects, images, fill bars and UTF-8 text, in pixels.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/render/GlObject.h"
#include "platform/engine/render/GlslDialect.h"
#include "platform/engine/render/GlyphAtlas.h"
#include "platform/engine/render/PixelRect.h"
#include "platform/engine/render/ShaderProgram.h"
#include "platform/engine/render/TextStyle.h"
#include "platform/engine/render/Texture.h"

namespace outpost {

// How a partly filled image grows as its amount goes from 0 to 1.
enum class FillSweep {
  FromLeft,  ///< Health and progress bars.
  FromBottom,
  Clockwise,  ///< From twelve o'clock: cooldown rings, reload timers.
};

class UiRenderer {
 public:
  // Needs a current GL context; throws std::runtime_error if the shader does not build.
  explicit UiRenderer(GlslDialect dialect);
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;
  ~UiRenderer();

  // Text needs a font (usually Font::loadUiFont()); without one, text is skipped with a warning.
  void setFont(std::shared_ptr<const Font> font);
  bool hasFont() const { return atlas_ != nullptr; }

  // Everything between begin and end is drawn in call order, later on top.
  void begin(int framebufferWidth, int framebufferHeight);
  void fillRect(const PixelRect& rect, Color colour);
  // Texture must live until end(). Render-target pictures are bottom-up: pass {0, 1, 1, 0}.
  void drawImage(const PixelRect& rect, const Texture& texture, Color tint = {}, UvRect uv = {});
  // Only `amount` (0..1) of the rect is drawn, as health bars and timers do. Null texture draws
  // plain colour.
  void drawFilled(const PixelRect& rect, const Texture* texture, Color colour, FillSweep sweep,
                  float amount, UvRect uv = {});
  void drawRoundedRect(const PixelRect& rect, Color colour, float radius);
  // Plain triangles, three points each, in pixels.
  void drawTriangles(const std::vector<Vec2>& points, Color colour);
  // An outline drawn inside the rect's edge.
  void drawFrame(const PixelRect& rect, Color colour, float thickness);
  void drawText(std::string_view utf8, const PixelRect& rect, const TextStyle& style);
  // Width and height the text would take; zero without a font.
  Vec2 measureText(std::string_view utf8, float size, float wrapWidth = 0) const;
  void end();

  const GlyphAtlas* atlas() const { return atlas_.get(); }

 private:
  enum class Source { Plain, Image, Glyphs };
  struct UiVertex {
    float x, y, u, v;
    Color colour;
    float edge;  // for a glyph's outline, how far along in u its stamp counts are; else 0
  };

  void use(Source source, const Texture* texture);
  void vertex(float x, float y, float u, float v, Color c, float edge = 0);
  void quad(const PixelRect& r, UvRect uv, Color c, float edge = 0);
  void clearQueue();
  void flush();

  ShaderProgram shader_;
  ShaderProgram outlineShader_;
  bool edged_ = false;  // the queued vertices hold an outline
  Texture white_;
  GlVertexArray vertexArray_;
  GlBuffer vertexBuffer_;
  std::unique_ptr<GlyphAtlas> atlas_;
  std::vector<UiVertex> vertices_;
  Source source_ = Source::Plain;
  const Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0;
  bool active_ = false;
  bool warnedNoFont_ = false;
};

}  // namespace outpost
