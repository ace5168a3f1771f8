/*
 * Updates the loop at frame end, and does nothing once its host is gone.
 */
#include "platform/host/HostLoopSystem.h"

namespace outpost {

void HostLoopSystem::endFrame(World& world) {
  if (auto loop = loop_.lock()) loop->update(world);
}

}  // namespace outpost
