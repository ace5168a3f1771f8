// An axis-aligned rectangle on a canvas or on the screen: origin at the bottom-left, y up.
#pragma once

#include "platform/engine/core/Math.h"

namespace outpost {

struct UiRect {
  float x = 0;       // left edge, pixels (reference or screen, as the owner says)
  float y = 0;       // bottom edge, pixels
  float width = 0;   // pixels, >= 0
  float height = 0;  // pixels, >= 0

  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {xMax(), yMax()}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Left and bottom edges belong to the rectangle, right and top ones to its neighbours, so a
  // point on a shared edge hits exactly one of two touching rectangles.
  bool contains(Vec2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
  UiRect scaled(float factor) const {
    return {x * factor, y * factor, width * factor, height * factor};
  }
  bool operator==(const UiRect&) const = default;
};

}  // namespace outpost
