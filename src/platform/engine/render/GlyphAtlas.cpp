/*
 * Packs glyph bitmaps into one sheet in main memory and uploads it to a texture on demand. bake()
 * rasterizes a glyph that is not yet recorded at that size and marks the rows it touched;
 * texture() later sends those rows, or the whole sheet after it grew or was started over.
 * generation_ goes up at both of those events, since texture coordinates worked out earlier no
 * longer fit.
 */
#include "platform/engine/render/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/core/Log.h"

namespace outpost {

GlyphAtlas::GlyphAtlas(std::shared_ptr<const Font> font, int width, int startHeight, int maxHeight)
    : font_(std::move(font)),
      packer_(width, startHeight),
      maxHeight_(std::max(startHeight, maxHeight)),
      texels_(std::size_t(packer_.width()) * std::size_t(packer_.height()), 0) {}

const AtlasGlyph* GlyphAtlas::find(int glyph, int pixelSize) const {
  auto found = glyphs_.find(key(glyph, pixelSize));
  return found == glyphs_.end() ? nullptr : &found->second;
}

std::optional<AtlasSlot> GlyphAtlas::place(int w, int h) {
  if (auto slot = packer_.insert(w, h)) return slot;
  while (packer_.height() < maxHeight_) {
    // From 512 with a limit of 1500, the heights tried are 1024, then 1500.
    const int grown = std::min(maxHeight_, packer_.height() * 2);
    packer_.growHeight(grown);
    // The width stays fixed, so new rows go on the end and glyphs already placed keep their texels
    // and recorded slots.
    texels_.resize(std::size_t(packer_.width()) * std::size_t(grown), 0);
    recreate_ = true;
    ++generation_;
    if (auto slot = packer_.insert(w, h)) return slot;
  }
  log::info("render: glyph atlas full at " + std::to_string(packer_.width()) + "x" +
            std::to_string(packer_.height()) + ", starting it over");
  // Pointers handed out by find() and bake() die here, so a caller must not hold one across a
  // later bake() of a new glyph.
  glyphs_.clear();
  packer_.reset();
  std::fill(texels_.begin(), texels_.end(), 0);
  recreate_ = true;
  ++generation_;
  return packer_.insert(w, h);
}

const AtlasGlyph* GlyphAtlas::bake(int glyph, int pixelSize) {
  if (const AtlasGlyph* known = find(glyph, pixelSize)) return known;
  GlyphBitmap bitmap = font_->rasterize(glyph, float(pixelSize));
  auto slot = place(bitmap.width, bitmap.height);
  if (!slot) {
    log::warning("render: glyph " + std::to_string(glyph) + " at " + std::to_string(pixelSize) +
                 " px does not fit in the glyph atlas");
    return nullptr;
  }
  AtlasGlyph placed{slot->x, slot->y, bitmap.width, bitmap.height, bitmap.left, bitmap.top};
  const std::size_t stride = std::size_t(packer_.width());
  for (int row = 0; row < bitmap.height; ++row)
    std::memcpy(texels_.data() + (std::size_t(slot->y + row) * stride + std::size_t(slot->x)),
                bitmap.coverage.data() + std::size_t(row) * std::size_t(bitmap.width),
                std::size_t(bitmap.width));
  // One span of rows covers everything baked since the last upload: rows 10-20 and 40-50 become
  // 10-50. Equal ends mean nothing is waiting.
  if (bitmap.height > 0) {
    if (dirtyBottom_ <= dirtyTop_) {
      dirtyTop_ = slot->y;
      dirtyBottom_ = slot->y + bitmap.height;
    } else {
      dirtyTop_ = std::min(dirtyTop_, slot->y);
      dirtyBottom_ = std::max(dirtyBottom_, slot->y + bitmap.height);
    }
  }
  return &glyphs_.emplace(key(glyph, pixelSize), placed).first->second;
}

const Texture& GlyphAtlas::texture() {
  if (recreate_ || !texture_) {
    texture_ = std::make_unique<Texture>(packer_.width(), packer_.height(), TextureFormat::Alpha8);
    texture_->update(0, 0, packer_.width(), packer_.height(), texels_.data());
    recreate_ = false;
  } else if (dirtyBottom_ > dirtyTop_) {
    // Full rows lie end to end in texels_, so the span goes up as one block: at width 512, rows 10
    // to 26 start at texel 5120 and are 16 high.
    const std::size_t offset = std::size_t(dirtyTop_) * std::size_t(packer_.width());
    texture_->update(0, dirtyTop_, packer_.width(), dirtyBottom_ - dirtyTop_,
                     texels_.data() + offset);
  }
  dirtyTop_ = dirtyBottom_ = 0;
  return *texture_;
}

}  // namespace outpost
