/*
 * Hands out atlas positions for glyphs and their outlines, rasterizing each on first request into
 * a CPU copy of the texels and uploading that copy only when the texture is asked for. The bake
 * calls look in the map first; on a miss, store() gets a slot from place(), copies the bitmap in
 * and widens the range of dirty rows. place() may grow or empty the atlas, which bumps the
 * generation, so coordinates worked out earlier must be computed again. texture() then uploads
 * either everything or just the dirty rows.
 */
#include "platform/engine/render/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/core/Log.h"
#include "platform/engine/render/GlyphOutline.h"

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

// Tries the free space first, then doubles the height up to the limit (256, 512, 1024, 2048 by
// default), and only then drops every glyph. Dropping them leaves pointers returned earlier by the
// find and bake calls dangling.
std::optional<AtlasSlot> GlyphAtlas::place(int w, int h) {
  if (auto slot = packer_.insert(w, h)) return slot;
  while (packer_.height() < maxHeight_) {
    const int grown = std::min(maxHeight_, packer_.height() * 2);
    packer_.growHeight(grown);
    // The width is the row stride and never changes, so resizing only appends blank rows and the
    // texels already baked keep their places.
    texels_.resize(std::size_t(packer_.width()) * std::size_t(grown), 0);
    recreate_ = true;
    ++generation_;
    if (auto slot = packer_.insert(w, h)) return slot;
  }
  log::info("render: glyph atlas full at " + std::to_string(packer_.width()) + "x" +
            std::to_string(packer_.height()) + ", starting it over");
  glyphs_.clear();
  packer_.reset();
  std::fill(texels_.begin(), texels_.end(), 0);
  recreate_ = true;
  ++generation_;
  return packer_.insert(w, h);
}

int GlyphAtlas::outlineSteps(float outlineWidth) {
  // Written as a negation so that NaN also counts as no outline.
  if (!(outlineWidth > 0)) return 0;
  // Widths of 1.0 and 1.03 px both give 16 steps and share an entry; 0.03 px rounds to 0, which is
  // the plain glyph. The cap of 64 px gives 1024 steps, well within the key's 16 bits.
  return int(std::lround(std::min(outlineWidth, kMaxOutlineWidth) * float(kOutlineSteps)));
}

const AtlasGlyph* GlyphAtlas::findOutline(int glyph, int pixelSize, float outlineWidth) const {
  auto found = glyphs_.find(key(glyph, pixelSize, outlineSteps(outlineWidth)));
  return found == glyphs_.end() ? nullptr : &found->second;
}

const AtlasGlyph* GlyphAtlas::bake(int glyph, int pixelSize) {
  if (const AtlasGlyph* known = find(glyph, pixelSize)) return known;
  return store(key(glyph, pixelSize), font_->rasterize(glyph, float(pixelSize)), glyph, pixelSize);
}

const AtlasGlyph* GlyphAtlas::bakeOutline(int glyph, int pixelSize, float outlineWidth) {
  const int steps = outlineSteps(outlineWidth);
  if (steps == 0) return bake(glyph, pixelSize);
  if (const AtlasGlyph* known = findOutline(glyph, pixelSize, outlineWidth)) return known;
  // Uses the rounded width, not the requested one, so the image depends only on its key and not on
  // which caller came first.
  const GlyphOutline outline =
      outlineOf(font_->rasterize(glyph, float(pixelSize)), float(steps) / float(kOutlineSteps));
  return store(key(glyph, pixelSize, steps), outline.covered, glyph, pixelSize, &outline.stamps);
}

const AtlasGlyph* GlyphAtlas::store(std::uint64_t key, const GlyphBitmap& bitmap, int glyph,
                                    int pixelSize, const std::vector<std::uint8_t>* stamps) {
  // An outline's stamp counts go right of its coverage, one empty texel between.
  const bool withStamps = stamps && bitmap.width > 0 &&
                          stamps->size() == std::size_t(bitmap.width) * std::size_t(bitmap.height);
  // Must come before the texel copy and the map insertion, since it can reallocate the texels and
  // clear the map. An outline 10 wide takes 21 columns, with its stamp counts starting 11 right of
  // the slot.
  auto slot = place(withStamps ? 2 * bitmap.width + 1 : bitmap.width, bitmap.height);
  if (!slot) {
    log::warning("render: glyph " + std::to_string(glyph) + " at " + std::to_string(pixelSize) +
                 " px does not fit in the glyph atlas");
    return nullptr;
  }
  AtlasGlyph placed{slot->x, slot->y, bitmap.width, bitmap.height, bitmap.left, bitmap.top};
  if (withStamps) placed.stampsX = slot->x + bitmap.width + 1;
  const std::size_t stride = std::size_t(packer_.width());
  auto copy = [&](const std::uint8_t* from, int x) {
    for (int row = 0; row < bitmap.height; ++row)
      std::memcpy(texels_.data() + (std::size_t(slot->y + row) * stride + std::size_t(x)),
                  from + std::size_t(row) * std::size_t(bitmap.width), std::size_t(bitmap.width));
  };
  copy(bitmap.coverage.data(), placed.x);
  if (withStamps) copy(stamps->data(), placed.stampsX);
  if (bitmap.height > 0) {
    // An empty range is replaced, not merged, or its zero top would drag the upload up to row 0.
    // Otherwise rows 10 to 30 and 50 to 60 merge into 10 to 60.
    if (dirtyBottom_ <= dirtyTop_) {
      dirtyTop_ = slot->y;
      dirtyBottom_ = slot->y + bitmap.height;
    } else {
      dirtyTop_ = std::min(dirtyTop_, slot->y);
      dirtyBottom_ = std::max(dirtyBottom_, slot->y + bitmap.height);
    }
  }
  return &glyphs_.emplace(key, placed).first->second;
}

const Texture& GlyphAtlas::texture() {
  if (recreate_ || !texture_) {
    texture_ = std::make_unique<Texture>(packer_.width(), packer_.height(), TextureFormat::Alpha8);
    texture_->update(0, 0, packer_.width(), packer_.height(), texels_.data());
    recreate_ = false;
  } else if (dirtyBottom_ > dirtyTop_) {
    // Whole rows are sent because they lie contiguous in the CPU copy, so no separate stride is
    // needed.
    const std::size_t offset = std::size_t(dirtyTop_) * std::size_t(packer_.width());
    texture_->update(0, dirtyTop_, packer_.width(), dirtyBottom_ - dirtyTop_,
                     texels_.data() + offset);
  }
  dirtyTop_ = dirtyBottom_ = 0;
  return *texture_;
}

}  // namespace outpost
