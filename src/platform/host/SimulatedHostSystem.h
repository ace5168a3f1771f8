// Drives a simulated host from the frame loop: its answers and UI-thread work run after each
// frame, so that answers reach the game at the start of a following frame.
#pragma once

#include <memory>

#include "platform/host/HostLoopSystem.h"
#include "platform/host/SimulatedHost.h"

namespace outpost {

class SimulatedHostSystem : public HostLoopSystem {
 public:
  // Makes a simulated host the world's host activity and keeps it in step with the frames.
  static std::shared_ptr<SimulatedHost> install(World& world,
                                                SimulatedHost::Settings settings = {});
  using HostLoopSystem::HostLoopSystem;
};

}  // namespace outpost
