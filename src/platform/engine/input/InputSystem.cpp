/*
 * One EngineInput is shared by the world's service slot and the system that drives its frames; a
 * repeated install returns the existing service and adds no second system.
 */
#include "platform/engine/input/InputSystem.h"

namespace outpost {

EngineInput& InputSystem::install(World& world) {
  if (EngineInput* existing = world.service<EngineInput>()) return *existing;
  auto input = std::make_shared<EngineInput>();
  world.setService(input);
  world.addSystem<InputSystem>(input);
  return *input;
}

EngineInput& inputOf(World& world) {
  EngineInput* input = world.service<EngineInput>();
  if (!input) throw MissingReference("the input service is not installed");
  return *input;
}

}  // namespace outpost
