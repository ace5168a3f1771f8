// A rectangle on screen in framebuffer pixels, origin at the top left, y down.
#pragma once

namespace outpost {

struct PixelRect {
  float x = 0, y = 0;
  float width = 0, height = 0;
  float right() const { return x + width; }
  float bottom() const { return y + height; }
  bool operator==(const PixelRect&) const = default;
};

// Part of a texture, in 0..1 with v = 0 at the top row of the picture.
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

}  // namespace outpost
