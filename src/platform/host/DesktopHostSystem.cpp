/*
 * Creates a desktop host, sets its text lookup before the world can reach it, then installs it
 * with its loop.
 */
#include "platform/host/DesktopHostSystem.h"

namespace outpost {

std::shared_ptr<DesktopHost> DesktopHostSystem::install(World& world,
                                                        ToastQueue::TextLookup lookup) {
  auto host = std::make_shared<DesktopHost>();
  host->setTextLookup(std::move(lookup));
  return installHost<DesktopHostSystem>(world, std::move(host));
}

}  // namespace outpost
