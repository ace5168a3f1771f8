// One canvas's widgets for a frame, in reference pixels: what the UI pass of the scene draws.
#pragma once
#include <string>
#include <vector>
#include "platform/engine/core/Math.h"
#include "platform/engine/render/PixelRect.h"
#include "platform/engine/render/TextStyle.h"
#include "platform/engine/render/UiRenderer.h"

namespace outpost {

class Texture;

// How a button is drawn; the UI model decides which one applies.
enum class ButtonLook { Normal, Highlighted, Pressed, Disabled };

struct UiCanvasDraw {
  // Canvases draw lowest first, so higher orders end up on top.
  int sortingOrder = 0;
  // Layouts are made for this size and scaled to the framebuffer keeping proportions.
  Vec2 referenceResolution{1280, 720};

  void rect(const PixelRect& r, Color colour, float alpha = 1);
  // A radius of half the shorter side makes a disc: stick bases, round buttons.
  void roundRect(const PixelRect& r, Color colour, float radius, float alpha = 1);
  // Null texture draws plain colour; amount 1 draws the whole rect.
  void image(const PixelRect& r, const Texture* texture, Color colour, float amount = 1,
             FillSweep sweep = FillSweep::FromLeft, float alpha = 1);
  void text(std::string utf8, const PixelRect& r, const TextStyle& style, float alpha = 1);
  // Plain triangles, three points each, in reference pixels.
  void triangles(std::vector<Vec2> points, Color colour, float alpha = 1);
  // `value` 0..1 along the track from the left.
  void slider(const PixelRect& r, float value, Color track, Color fill, Color handle,
              float alpha = 1);
  void button(const PixelRect& r, std::string label, Color colour, ButtonLook look,
              float alpha = 1);
  // The keyboard focus: a bright band edged in black just outside `r`, `thickness` wide, so it
  // reads over light and dark colours alike and leaves the control's own face uncovered.
  void focusRing(const PixelRect& r, float thickness, float alpha = 1);

  // Draws at `scale` framebuffer pixels per reference pixel, shifted by `offset` pixels.
  void draw(UiRenderer& ui, float scale, Vec2 offset) const;
  // Scale and offset that fit the reference size into a framebuffer, centred.
  static float fitScale(Vec2 reference, int width, int height);

  struct Item {
    enum class Kind {
      Rect,
      RoundRect,
      Image,
      Text,
      Slider,
      Button,
      FocusRing,
      Triangles
    } kind = Kind::Rect;
    PixelRect rect;
    Color colour, second, third;
    const Texture* texture = nullptr;
    float amount = 1;
    FillSweep sweep = FillSweep::FromLeft;
    std::string text;
    TextStyle style;
    ButtonLook look = ButtonLook::Normal;
    float alpha = 1;
    std::vector<Vec2> points;
  };
  std::vector<Item> items;
};

}  // namespace outpost
