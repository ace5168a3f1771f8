// Where an object's rectangle lies on its canvas, and the frame its children are laid out in.
#pragma once

#include <optional>

#include "platform/engine/core/Math.h"
#include "platform/engine/ui/LayoutRect.h"

namespace outpost {

class Canvas;
class SceneObject;

struct UiPlacement {
  LayoutRect local;   // the object's rectangle in its own frame, reference pixels
  Vec2 origin{0, 0};  // where the frame's (0, 0) lies on the canvas, reference pixels
  Vec2 scale{1, 1};   // canvas pixels per frame pixel: the node scales down the chain

  static UiPlacement ofCanvas(const Canvas& canvas);
  // The placement of a direct child of the object placed here. A child with a RectLayout is
  // laid out by it; any other child takes the whole rectangle. The child's node scale (x, y)
  // scales it about its pivot; node position and rotation play no part in UI layout.
  UiPlacement child(const SceneObject& child) const;
  // From the object's canvas down to the object; nothing if it is on no canvas.
  static std::optional<UiPlacement> of(const SceneObject& object);

  // The rectangle on the canvas, in reference pixels.
  LayoutRect referenceRect() const;
};

}  // namespace outpost
