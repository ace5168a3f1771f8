// Something the UI renderer draws in its object's rectangle, and that the pointer can hit.
#pragma once

#include "platform/engine/core/Component.h"

namespace outpost {

class UiGraphic : public Component {
 public:
  Color color{1, 1, 1, 1};     // tint, each channel 0..1; alpha multiplies the groups' alpha
  bool catchesPointer = true;  // off: the pointer passes through this graphic

  static void describe(TypeBuilder<UiGraphic>& type);
};

}  // namespace outpost
