// The root of a piece of UI drawn over the 3D view: its draw and hit order and how its reference
// layout is scaled to the screen.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/ui/LayoutRect.h"

namespace outpost {

class Canvas : public Component {
 public:
  enum class ScaleMode {
    // Reference pixels are scaled to the screen, blending the width and height ratios.
    FollowScreen,
    // One reference pixel is one screen pixel whatever the screen size.
    ScreenPixels,
    // The whole reference layout fits on any screen shape; the longer side gets the extra room.
    FitReference,
  };

  int sortingOrder = 0;                 // higher draws above lower and receives the pointer first
  Vec2 referenceResolution{1280, 720};  // reference pixels the layout is authored for; each > 0
  ScaleMode scaleMode = ScaleMode::FollowScreen;
  bool receivesPointer = true;  // off: the pointer passes through everything on this canvas

  // 0 follows the width ratio, 1 the height ratio; in between blends them geometrically, so
  // 0.5 keeps the layout's area in proportion on screens of another shape. [Limit: 0..1]
  float matchWidthOrHeight() const { return match_; }
  void setMatchWidthOrHeight(float match);

  // Screen pixels per reference pixel.
  float scaleFactor() const;
  // The canvas in reference pixels (origin bottom-left, y up): the screen's size divided by the
  // scale factor, so anchors reach the screen's edges on any screen shape.
  LayoutRect referenceRect() const;
  // A rectangle on this canvas as it lies on the screen (pixels, origin top-left, y down).
  LayoutRect toScreen(const LayoutRect& reference) const;

  // The canvas that lays out and orders `object`: the outermost enabled canvas among the object
  // and its ancestors. Canvases nested in another act as plain containers. Null if none.
  static Canvas* of(const SceneObject& object);
  bool isRoot() const;

  // The scale factor of a FollowScreen canvas; guards against empty sizes.
  static float scaleFor(Vec2 reference, Vec2 screen, float match);

  static void describe(TypeBuilder<Canvas>& type);

 private:
  Vec2 screenSize() const;
  float match_ = 0.5f;
};

}  // namespace outpost
