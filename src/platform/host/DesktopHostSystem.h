// Drives the desktop host from the frame loop: its answers and UI-thread work run after each
// frame, so that answers reach the game at the start of the next frame.
#pragma once

#include <memory>

#include "platform/host/DesktopHost.h"
#include "platform/host/HostLoopSystem.h"

namespace outpost {

class DesktopHostSystem : public HostLoopSystem {
 public:
  // Makes a desktop host the world's host activity and keeps it in step with the frames;
  // `lookup` turns the toasts' texts into the player's language.
  static std::shared_ptr<DesktopHost> install(World& world, ToastQueue::TextLookup lookup = {});
  using HostLoopSystem::HostLoopSystem;
};

}  // namespace outpost
