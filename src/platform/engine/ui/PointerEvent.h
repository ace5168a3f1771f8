// What a pointer press, drag or click on the UI hands to the components it reaches.
#pragma once

#include <cstdint>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class SceneObject;

// Which pointer: a touch's own id, or one of the event system's fixed ids for the mouse and the
// console.
using PointerId = std::int64_t;

struct PointerEvent {
  PointerId pointerId = 0;
  Vec2 screenPosition;   // screen pixels, origin top-left, y down
  Ref<SceneObject> hit;  // what the pointer is over (for the console's clicks, the object clicked)
  Ref<SceneObject> press;     // the object whose handler receives this event
  Ref<SceneObject> selected;  // the event system's selected object when the event was sent
};

}  // namespace outpost
