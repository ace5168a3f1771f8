/*
 * Registers the image component and adds its texture to the inherited graphic fields.
 */
#include "platform/engine/ui/RawImage.h"

namespace outpost {

OUTPOST_COMPONENT(RawImage);

void RawImage::describe(TypeBuilder<RawImage>& type) {
  type.inherit<UiGraphic>().field("texture", &RawImage::texture);
}

}  // namespace outpost
