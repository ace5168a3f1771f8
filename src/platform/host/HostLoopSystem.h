// Drives a desktop host's loop from the frame loop: its answers and UI-thread work run after
// each frame, so that answers reach the game at the start of a following frame.
#pragma once

#include <memory>

#include "platform/engine/core/World.h"
#include "platform/engine/core/WorldSystem.h"
#include "platform/host/HostActivity.h"
#include "platform/host/HostLoop.h"

namespace outpost {

class HostLoopSystem : public WorldSystem {
 public:
  // Weak, so that a host replaced by another one stops answering.
  explicit HostLoopSystem(std::weak_ptr<HostLoop> loop) : loop_(std::move(loop)) {}
  void endFrame(World& world) override;

 protected:
  // Makes `host` the world's host activity and keeps its loop in step with the frames, through
  // a `System` made for it.
  template <class System, class Host>
  static std::shared_ptr<Host> installHost(World& world, std::shared_ptr<Host> host) {
    HostActivity::install(world, host);
    // Shares the host's ownership: the loop lives exactly as long as its host.
    world.addSystem<System>(std::shared_ptr<HostLoop>(host, &host->loop()));
    return host;
  }

 private:
  std::weak_ptr<HostLoop> loop_;
};

}  // namespace outpost
