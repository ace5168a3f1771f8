#include "platform/engine/ui/UiInput.h"

#include "platform/engine/core/World.h"
#include "platform/engine/ui/PointerRouter.h"

namespace outpost {

void UiInput::install(World& world) {
  if (!world.system<PointerRouter>()) world.addSystem<PointerRouter>();
}

}  // namespace outpost
