/*
 * Adds the pointer and keyboard systems to a world, each only if missing, so that a repeated
 * install adds no duplicates.
 */
#include "platform/engine/ui/UiInput.h"

#include "platform/engine/core/World.h"
#include "platform/engine/ui/KeyboardNavigator.h"
#include "platform/engine/ui/PointerRouter.h"

namespace outpost {

void UiInput::install(World& world) {
  if (!world.system<PointerRouter>()) world.addSystem<PointerRouter>();
  if (!world.system<KeyboardNavigator>()) world.addSystem<KeyboardNavigator>();
}

}  // namespace outpost
