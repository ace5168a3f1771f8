// Glyphs of one font baked into a shared texture the first time each is drawn, at each size.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/render/AtlasPacker.h"
#include "platform/engine/render/Font.h"
#include "platform/engine/render/Texture.h"

namespace outpost {

struct AtlasGlyph {
  int x = 0, y = 0;           ///< Texels in the atlas, top-left.
  int width = 0, height = 0;  ///< Zero for blank glyphs (spaces).
  int left = 0, top = 0;      ///< Bitmap offset from the pen on the baseline, pixels.
  int stampsX = 0;  ///< Outlines only: the x of their stamp counts (GlyphOutline), same rows.
};

class GlyphAtlas {
 public:
  // Chinese UI text brings hundreds of distinct glyphs, so the atlas starts small and grows
  // downwards to `maxHeight`; when even that is full it starts over empty.
  explicit GlyphAtlas(std::shared_ptr<const Font> font, int width = 1024, int startHeight = 256,
                      int maxHeight = 2048);

  const Font& font() const { return *font_; }
  // Null until baked.
  const AtlasGlyph* find(int glyph, int pixelSize) const;
  // Bakes on first use. Null only for a glyph bigger than the whole atlas.
  const AtlasGlyph* bake(int glyph, int pixelSize);
  // The coverage of an outline `outlineWidth` pixels wide round the glyph (GlyphOutline), kept
  // apart from the glyph itself so plain text shares the glyph and outlined text is drawn as the
  // outline quads under the glyph quads. Widths of 0 or less are the glyph itself.
  const AtlasGlyph* findOutline(int glyph, int pixelSize, float outlineWidth) const;
  const AtlasGlyph* bakeOutline(int glyph, int pixelSize, float outlineWidth);

  // Sends what changed since the last call to the GPU; call before drawing with the texture.
  const Texture& texture();
  int width() const { return packer_.width(); }
  int height() const { return packer_.height(); }
  std::size_t glyphCount() const { return glyphs_.size(); }
  // Changes whenever glyph positions or the texture size change, so texture coordinates
  // computed before are stale.
  int layoutGeneration() const { return generation_; }
  // The CPU copy of the texels, rows top first (what the texture will hold after texture()).
  const std::vector<std::uint8_t>& texels() const { return texels_; }

 private:
  // `outline` is the outline width in GlyphOutline's steps, 0 for the glyph itself.
  static std::uint64_t key(int glyph, int pixelSize, int outline = 0) {
    return (std::uint64_t(std::uint32_t(glyph)) << 32) |
           (std::uint64_t(std::uint16_t(outline)) << 16) | std::uint64_t(std::uint16_t(pixelSize));
  }
  static int outlineSteps(float outlineWidth);
  std::optional<AtlasSlot> place(int w, int h);
  const AtlasGlyph* store(std::uint64_t key, const GlyphBitmap& bitmap, int glyph, int pixelSize,
                          const std::vector<std::uint8_t>* stamps = nullptr);

  std::shared_ptr<const Font> font_;
  AtlasPacker packer_;
  int maxHeight_;
  std::vector<std::uint8_t> texels_;
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
  std::unique_ptr<Texture> texture_;
  int dirtyTop_ = 0, dirtyBottom_ = 0;  // rows [top, bottom) to upload
  bool recreate_ = true;
  int generation_ = 0;
};

}  // namespace outpost
