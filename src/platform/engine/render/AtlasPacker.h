// Finds free places for rectangles in a texture, row by row: how glyphs share the atlas.
#pragma once

#include <optional>
#include <vector>

namespace outpost {

struct AtlasSlot {
  int x = 0, y = 0;
};

class AtlasPacker {
 public:
  // `padding` empty texels are kept right of and below each rectangle so filtering never picks
  // up a neighbour.
  AtlasPacker(int width, int height, int padding = 1);

  // Empty when the rectangle does not fit in the remaining space.
  std::optional<AtlasSlot> insert(int w, int h);
  // More rows at the bottom; what is placed stays where it is.
  void growHeight(int newHeight);
  void reset();
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  struct Shelf {
    int y, height, used;
  };

  int width_, height_, padding_;
  int nextY_ = 0;
  std::vector<Shelf> shelves_;
};

}  // namespace outpost
