// An axis-aligned rectangle in pixels. On a canvas (reference pixels) the origin is the
// bottom-left corner with y up; on the screen it is the top-left corner with y down, as the
// renderer, the input and screenshots have it. Either way (x, y) is the corner nearest the origin.
#pragma once

#include "platform/engine/core/Math.h"

namespace outpost {

struct LayoutRect {
  float x = 0;       // pixels
  float y = 0;       // pixels
  float width = 0;   // pixels, >= 0
  float height = 0;  // pixels, >= 0

  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {xMax(), yMax()}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges at the origin's side belong to the rectangle, the far ones to its neighbours, so a
  // point on a shared edge hits exactly one of two touching rectangles.
  bool contains(Vec2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
  LayoutRect scaled(float factor) const {
    return {x * factor, y * factor, width * factor, height * factor};
  }
  bool operator==(const LayoutRect&) const = default;
};

}  // namespace outpost
