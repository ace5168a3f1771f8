/*
 * Registers the base graphic and the two fields that derived graphics inherit.
 */
#include "platform/engine/ui/UiGraphic.h"

namespace outpost {

OUTPOST_COMPONENT(UiGraphic);

void UiGraphic::describe(TypeBuilder<UiGraphic>& type) {
  type.field("color", &UiGraphic::color).field("catchesPointer", &UiGraphic::catchesPointer);
}

}  // namespace outpost
