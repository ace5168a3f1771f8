// Draws the toast a desktop host leaves to the game, as a phone shows one: a short message in
// light text on a dark rounded box near the bottom centre of the screen, over everything else.
#pragma once

#include "platform/engine/core/Math.h"
#include "platform/engine/render/SceneFrame.h"
#include "platform/engine/render/UiCanvasDraw.h"
#include "platform/host/ToastQueue.h"

namespace outpost {

class Font;
class SceneRenderer;
class World;

class HostToastView {
 public:
  // Layout of the 1280x720 reference screen, in reference pixels.
  static constexpr Vec2 kReference{1280, 720};
  static constexpr float kTextSize = 26;
  static constexpr float kMaxTextWidth = 820;  ///< Longer texts wrap.
  static constexpr Vec2 kPadding{30, 14};      ///< Between the box's edge and the text.
  static constexpr float kBottomGap = 122;     ///< From the screen's bottom edge to the box.
  // Over every other canvas, the SDK test overlay and the touch controls included.
  static constexpr int kSortingOrder = 5000;

  // Measures texts with the font `renderer` draws them with.
  explicit HostToastView(SceneRenderer& renderer) : renderer_(&renderer) {}

  // A renderer source: adds the toast on screen, if the world's host has one for the game to
  // draw.
  void operator()(World& world, SceneFrame& frame) const;

  // The canvas that shows `toast`. `font` sizes the box around the text; without one the box
  // is sized by a guess.
  static UiCanvasDraw canvasFor(const ToastQueue::Shown& toast, const Font* font);

 private:
  SceneRenderer* renderer_;
};

}  // namespace outpost
