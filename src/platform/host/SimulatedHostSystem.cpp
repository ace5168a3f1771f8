#include "platform/host/SimulatedHostSystem.h"

namespace outpost {

std::shared_ptr<SimulatedHost> SimulatedHostSystem::install(World& world,
                                                            SimulatedHost::Settings settings) {
  auto host = std::make_shared<SimulatedHost>(settings);
  HostActivity::install(world, host);
  world.addSystem<SimulatedHostSystem>(host);
  return host;
}

void SimulatedHostSystem::endFrame(World& world) {
  if (auto host = host_.lock()) host->update(world);
}

}  // namespace outpost
