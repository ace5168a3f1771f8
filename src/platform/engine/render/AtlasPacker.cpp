#include "platform/engine/render/AtlasPacker.h"

#include <algorithm>

namespace outpost {

AtlasPacker::AtlasPacker(int width, int height, int padding)
    : width_(std::max(1, width)), height_(std::max(1, height)), padding_(std::max(0, padding)) {}

std::optional<AtlasSlot> AtlasPacker::insert(int w, int h) {
  if (w <= 0 || h <= 0) return AtlasSlot{};
  const int pw = w + padding_, ph = h + padding_;
  if (pw > width_) return std::nullopt;
  // A shelf not much taller than the rectangle wastes little; text at one size fills shelves.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_) {
    if (s.height < ph || s.used + pw > width_) continue;
    if (s.height > ph + ph / 3 + 2) continue;
    if (!best || s.height < best->height) best = &s;
  }
  if (!best && nextY_ + ph <= height_) {
    shelves_.push_back({nextY_, ph, 0});
    nextY_ += ph;
    best = &shelves_.back();
  }
  if (!best) {
    // Out of rows: accept any shelf tall enough.
    for (Shelf& s : shelves_)
      if (s.height >= ph && s.used + pw <= width_ && (!best || s.height < best->height)) best = &s;
  }
  if (!best) return std::nullopt;
  AtlasSlot slot{best->used, best->y};
  best->used += pw;
  return slot;
}

void AtlasPacker::growHeight(int newHeight) {
  height_ = std::max(height_, newHeight);
}

void AtlasPacker::reset() {
  shelves_.clear();
  nextY_ = 0;
}

}  // namespace outpost
