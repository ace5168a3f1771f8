// What a pointer press, drag or click on the UI hands to the components it reaches.
#pragma once

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class SceneObject;

struct PointerEvent {
  int pointerId = 0;     // 0 for the mouse, -1 for the console's taps, else the touch's id
  Vec2 screenPosition;   // screen pixels, origin bottom-left, y up
  Ref<SceneObject> hit;  // what the pointer is over (for the console's clicks, the object clicked)
  Ref<SceneObject> press;     // the object whose handler receives this event
  Ref<SceneObject> selected;  // the event system's selected object when the event was sent
};

}  // namespace outpost
