/*
 * Creates the simulated host from its settings and leaves the wiring to the shared installHost
 * template.
 */
#include "platform/host/SimulatedHostSystem.h"

namespace outpost {

std::shared_ptr<SimulatedHost> SimulatedHostSystem::install(World& world,
                                                            SimulatedHost::Settings settings) {
  return installHost<SimulatedHostSystem>(world, std::make_shared<SimulatedHost>(settings));
}

}  // namespace outpost
