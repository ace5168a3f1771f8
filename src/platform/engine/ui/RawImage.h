// A texture drawn as it is, stretched over its object's rectangle.
#pragma once

#include <string>

#include "platform/engine/ui/UiGraphic.h"

namespace outpost {

class RawImage : public UiGraphic {
 public:
  std::string texture;  // texture asset path below the asset root; empty draws a plain rectangle

  static void describe(TypeBuilder<RawImage>& type);
};

}  // namespace outpost
