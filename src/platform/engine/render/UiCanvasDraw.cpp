/*
 * Records UI shapes as a list of items and plays them back through a UiRenderer. The recording
 * methods store rects, sizes and colours in the canvas's reference units and draw nothing. draw()
 * walks the items in the order they were added, so later ones cover earlier ones, and there
 * applies scale, offset and each item's alpha. It is const and leaves the list as it was, so a
 * canvas can be drawn again at another size.
 */
#include "platform/engine/render/UiCanvasDraw.h"

#include <algorithm>

namespace outpost {

namespace {
// Multiplies into the colour's own alpha, so a half-clear colour at alpha 0.5 ends at 0.25.
Color faded(Color c, float alpha) {
  return {c.r, c.g, c.b, c.a * std::clamp(alpha, 0.0f, 1.0f)};
}
Color shaded(Color c, float factor) {
  // Clamped because brightening can overshoot: 0.9 * 1.15 is 1.035 and becomes 1.
  return {std::clamp(c.r * factor, 0.0f, 1.0f), std::clamp(c.g * factor, 0.0f, 1.0f),
          std::clamp(c.b * factor, 0.0f, 1.0f), c.a};
}
// Disabled buttons lose their colour as well as their brightness, so they read as off even to
// players who do not see the hue.
Color greyed(Color c) {
  // The mean of the channels, dimmed: (1, 0.5, 0) has mean 0.5 and gives grey 0.3.
  const float grey = (c.r + c.g + c.b) / 3 * 0.6f;
  return {grey, grey, grey, c.a * 0.6f};
}
// Warm white on black, as signs are painted: one of the two stands out on any menu colour.
constexpr Color kFocusBand{1.0f, 0.9f, 0.35f, 1};
constexpr Color kFocusEdge{0.04f, 0.04f, 0.04f, 0.9f};
PixelRect grown(const PixelRect& r, float by) {
  // Grows on all four sides about the same centre: 100 x 40 grown by 3 is 106 x 46.
  return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}
PixelRect placed(const PixelRect& r, float scale, Vec2 offset) {
  // The offset is in framebuffer pixels already, so it is added after scaling.
  return {offset.x + r.x * scale, offset.y + r.y * scale, r.width * scale, r.height * scale};
}
}  // namespace

void UiCanvasDraw::rect(const PixelRect& r, Color colour, float alpha) {
  Item item;
  item.kind = Item::Kind::Rect;
  item.rect = r;
  item.colour = colour;
  item.alpha = alpha;
  items.push_back(std::move(item));
}

void UiCanvasDraw::roundRect(const PixelRect& r, Color colour, float radius, float alpha) {
  Item item;
  item.kind = Item::Kind::RoundRect;
  item.rect = r;
  item.colour = colour;
  // `amount` depends on the kind: a corner radius here, the filled share of an image, a slider's
  // value, a focus ring's thickness. draw() scales only the lengths among them.
  item.amount = radius;
  item.alpha = alpha;
  items.push_back(std::move(item));
}

void UiCanvasDraw::image(const PixelRect& r, const Texture* texture, Color colour, float amount,
                         FillSweep sweep, float alpha) {
  Item item;
  item.kind = Item::Kind::Image;
  item.rect = r;
  // Just the pointer is kept, so the texture must live until draw() has run. Null is allowed and
  // goes to drawFilled().
  item.texture = texture;
  item.colour = colour;
  item.amount = amount;
  item.sweep = sweep;
  item.alpha = alpha;
  items.push_back(std::move(item));
}

void UiCanvasDraw::text(std::string utf8, const PixelRect& r, const TextStyle& style, float alpha) {
  Item item;
  item.kind = Item::Kind::Text;
  item.rect = r;
  item.text = std::move(utf8);
  item.style = style;
  item.alpha = alpha;
  items.push_back(std::move(item));
}

void UiCanvasDraw::triangles(std::vector<Vec2> points, Color colour, float alpha) {
  Item item;
  item.kind = Item::Kind::Triangles;
  item.points = std::move(points);
  item.colour = colour;
  item.alpha = alpha;
  items.push_back(std::move(item));
}

void UiCanvasDraw::slider(const PixelRect& r, float value, Color track, Color fill, Color handle,
                          float alpha) {
  Item item;
  item.kind = Item::Kind::Slider;
  item.rect = r;
  // Clamped here, as draw() uses it unchecked for both the fill and the knob's place.
  item.amount = std::clamp(value, 0.0f, 1.0f);
  item.colour = track;
  item.second = fill;
  item.third = handle;
  item.alpha = alpha;
  items.push_back(std::move(item));
}

void UiCanvasDraw::button(const PixelRect& r, std::string label, Color colour, ButtonLook look,
                          float alpha) {
  Item item;
  item.kind = Item::Kind::Button;
  item.rect = r;
  item.text = std::move(label);
  item.colour = colour;
  item.look = look;
  item.alpha = alpha;
  items.push_back(std::move(item));
}

void UiCanvasDraw::focusRing(const PixelRect& r, float thickness, float alpha) {
  rect(r, kFocusBand, alpha);
  // rect() has just added this item, which is then turned into a ring. The reference holds only
  // until the next item is added.
  Item& ring = items.back();
  ring.kind = Item::Kind::FocusRing;
  ring.second = kFocusEdge;
  ring.amount = thickness;
}

float UiCanvasDraw::fitScale(Vec2 reference, int width, int height) {
  // An empty reference means the rects are framebuffer pixels already.
  if (reference.x <= 0 || reference.y <= 0 || width <= 0 || height <= 0) return 1;
  // The smaller ratio, so the whole reference area fits: 800 x 600 on 1600 x 900 gives 1.5, not 2.
  return std::min(float(width) / reference.x, float(height) / reference.y);
}

void UiCanvasDraw::draw(UiRenderer& ui, float scale, Vec2 offset) const {
  for (const Item& item : items) {
    // r is in framebuffer pixels from here on. Lengths derived from it need no further scaling,
    // unlike those stored in the item.
    const PixelRect r = placed(item.rect, scale, offset);
    switch (item.kind) {
      case Item::Kind::Rect:
        ui.fillRect(r, faded(item.colour, item.alpha));
        break;
      case Item::Kind::RoundRect:
        ui.drawRoundedRect(r, faded(item.colour, item.alpha), item.amount * scale);
        break;
      case Item::Kind::Image:
        // Only a complete picture takes the plain path; a partial fill or a missing texture goes
        // through drawFilled().
        if (item.amount >= 1 && item.texture)
          ui.drawImage(r, *item.texture, faded(item.colour, item.alpha));
        else
          ui.drawFilled(r, item.texture, faded(item.colour, item.alpha), item.sweep, item.amount);
        break;
      case Item::Kind::Text: {
        TextStyle style = item.style;
        // Small screens could scale the text to nothing, so it keeps at least one pixel.
        style.size = std::max(1.0f, style.size * scale);
        style.colour = faded(style.colour, item.alpha);
        style.outline = faded(style.outline, item.alpha);
        style.outlineWidth *= scale;
        ui.drawText(item.text, r, style);
        break;
      }
      case Item::Kind::Triangles: {
        // Triangles leave item.rect unset, so the points are placed one by one with the same
        // formula as placed().
        std::vector<Vec2> points;
        points.reserve(item.points.size());
        for (Vec2 p : item.points)
          points.push_back({offset.x + p.x * scale, offset.y + p.y * scale});
        ui.drawTriangles(points, faded(item.colour, item.alpha));
        break;
      }
      case Item::Kind::Slider: {
        const float trackHeight = r.height * 0.35f;
        // The track is a thinner bar centred in the rect: at height 40 it is 14 high and starts 13
        // down.
        const PixelRect track{r.x, r.y + (r.height - trackHeight) / 2, r.width, trackHeight};
        ui.fillRect(track, faded(item.colour, item.alpha));
        ui.drawFilled(track, nullptr, faded(item.second, item.alpha), FillSweep::FromLeft,
                      item.amount);
        const float knob = r.height;
        // The knob is centred on the value: with x 100, width 200, height 20 and value 0.25 its
        // centre is at 150 and its left edge at 140. At 0 and 1 half of it reaches past the track.
        ui.drawRoundedRect({r.x + item.amount * r.width - knob / 2, r.y, knob, knob},
                           faded(item.third, item.alpha), knob / 2);
        break;
      }
      case Item::Kind::Button: {
        Color face = item.colour;
        Color label{1, 1, 1, 1};
        PixelRect body = r;
        // A look may change the face, the label colour and the body. The label is laid out in the
        // body, so it moves along with a pressed button.
        switch (item.look) {
          case ButtonLook::Normal:
            break;
          case ButtonLook::Highlighted:
            face = shaded(face, 1.15f);
            break;
          case ButtonLook::Pressed:
            // Darker and sunk a little, as a key does under a finger.
            face = shaded(face, 0.7f);
            // Leaves 3% free on either side, but 5% above and 1% below, which makes the face sit
            // lower.
            body = {r.x + r.width * 0.03f, r.y + r.height * 0.05f, r.width * 0.94f,
                    r.height * 0.94f};
            break;
          case ButtonLook::Disabled:
            face = greyed(face);
            label = {0.75f, 0.75f, 0.75f, 0.7f};
            break;
        }
        ui.drawRoundedRect(body, faded(face, item.alpha),
                           std::min(body.height, body.width) * 0.15f);
        if (!item.text.empty()) {
          TextStyle style;
          style.size = std::max(1.0f, body.height * 0.4f);
          // Long words shrink to stay inside the button rather than spill over its edges.
          const float wide = ui.measureText(item.text, style.size).x;
          if (wide > body.width * 0.85f)
            style.size = std::max(1.0f, style.size * body.width * 0.85f / wide);
          style.colour = faded(label, item.alpha);
          style.align = HorizontalAlign::Centre;
          style.verticalAlign = VerticalAlign::Middle;
          ui.drawText(item.text, body, style);
        }
        break;
      }
      case Item::Kind::FocusRing: {
        // Band and edge keep at least one pixel each, so the ring does not vanish at small scales.
        const float band = std::max(1.0f, item.amount * scale);
        const float edge = std::max(1.0f, band * 0.5f);
        // Dark, light, dark from the outside in. With band 4 and edge 2 the rects grow by 8, 6 and
        // 2, steps that match the frames' own widths, so the ring lies around the control and not
        // over it.
        ui.drawFrame(grown(r, band + 2 * edge), faded(item.second, item.alpha), edge);
        ui.drawFrame(grown(r, band + edge), faded(item.colour, item.alpha), band);
        ui.drawFrame(grown(r, edge), faded(item.second, item.alpha), edge);
        break;
      }
    }
  }
}

}  // namespace outpost
