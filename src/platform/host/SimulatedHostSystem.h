// Drives a simulated host from the frame loop: its answers and UI-thread work run after each
// frame, so that answers reach the game at the start of a following frame.
#pragma once

#include <memory>

#include "platform/engine/core/World.h"
#include "platform/host/SimulatedHost.h"

namespace outpost {

class SimulatedHostSystem : public WorldSystem {
 public:
  // Makes a simulated host the world's host activity and keeps it in step with the frames.
  static std::shared_ptr<SimulatedHost> install(World& world,
                                                SimulatedHost::Settings settings = {});
  explicit SimulatedHostSystem(std::weak_ptr<SimulatedHost> host) : host_(std::move(host)) {}
  void endFrame(World& world) override;

 private:
  // Weak, so that a host replaced by another one stops answering.
  std::weak_ptr<SimulatedHost> host_;
};

}  // namespace outpost
