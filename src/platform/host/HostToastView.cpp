/*
 * Adds the current toast to a frame as a canvas of its own, holding a rounded box with centred
 * text. The call operator asks the host for its toast queue and leaves the frame untouched if
 * there is no host, queue or visible text. canvasFor then measures the text and builds the box
 * around it, using the atlas font when there is one and an estimate otherwise.
 */
#include "platform/host/HostToastView.h"

#include <algorithm>

#include "platform/engine/core/World.h"
#include "platform/engine/render/SceneRenderer.h"
#include "platform/engine/render/TextLayout.h"
#include "platform/engine/render/Utf8.h"
#include "platform/host/HostActivity.h"

namespace outpost {

namespace {

const Color kBoxColour{0.2f, 0.2f, 0.2f, 0.9f};
const Color kTextColour{0.96f, 0.96f, 0.96f, 1};

Vec2 textSize(const std::string& text, const Font* font) {
  if (font) {
    Vec2 size = TextLayout::measure(*font, text, HostToastView::kTextSize);
    // Measured unwrapped first, so a short text gets a box of its own width; only a wider one is
    // measured again with the width limit, which gives the height of its wrapped lines.
    if (size.x > HostToastView::kMaxTextWidth)
      size =
          TextLayout::measure(*font, text, HostToastView::kTextSize, HostToastView::kMaxTextWidth);
    return size;
  }
  // About the width of a Chinese character, or two Latin letters, each.
  const float wide = 0.8f * HostToastView::kTextSize * float(decodeUtf8(text).size());
  return {std::min(wide, HostToastView::kMaxTextWidth), 1.2f * HostToastView::kTextSize};
}

}  // namespace

void HostToastView::operator()(World& world, SceneFrame& frame) const {
  const HostActivity* host = world.service<HostActivity>();
  const ToastQueue* toasts = host ? host->drawnToasts() : nullptr;
  if (!toasts) return;
  // Uses the same real-time clock that HostLoop stamps toasts with, so toasts keep timing out
  // while game time stands still.
  std::optional<ToastQueue::Shown> toast = toasts->shown(world.time().realTime);
  if (!toast || toast->text.empty()) return;
  const UiRenderer* ui = renderer_->ui();
  const GlyphAtlas* atlas = ui ? ui->atlas() : nullptr;
  frame.canvases.push_back(canvasFor(*toast, atlas ? &atlas->font() : nullptr));
}

UiCanvasDraw HostToastView::canvasFor(const ToastQueue::Shown& toast, const Font* font) {
  UiCanvasDraw canvas;
  canvas.sortingOrder = kSortingOrder;
  canvas.referenceResolution = kReference;
  const Vec2 text = textSize(toast.text, font);
  const float width = text.x + 2 * kPadding.x, height = text.y + 2 * kPadding.y;
  // Centred across the reference width, with y growing downwards: subtracting the height as well
  // as the gap keeps the bottom edge fixed, so a taller toast grows upwards.
  const PixelRect box{(kReference.x - width) / 2, kReference.y - kBottomGap - height, width,
                      height};
  canvas.roundRect(box, kBoxColour, std::min(height / 2, 24.0f), toast.opacity);
  TextStyle style;
  style.size = kTextSize;
  style.colour = kTextColour;
  style.align = HorizontalAlign::Centre;
  style.verticalAlign = VerticalAlign::Middle;
  style.wrap = true;
  // A little wider than measured, so that rounding never wraps a line the box was made for.
  canvas.text(toast.text, {box.x + kPadding.x - 2, box.y + kPadding.y, text.x + 4, text.y}, style,
              toast.opacity);
  return canvas;
}

}  // namespace outpost
