#include "platform/host/HostActivity.h"

#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"

namespace outpost {

void HostActivity::install(World& world, std::shared_ptr<HostActivity> activity) {
  world.setService<HostActivity>(std::move(activity));
}

std::shared_ptr<HostActivity> HostActivity::current(const World& world) {
  HostActivity* activity = world.service<HostActivity>();
  if (!activity || !activity->present()) return {};
  // Services are always held by a shared_ptr, so this only fails for an aliased one.
  return activity->weak_from_this().lock();
}

void HostActivity::runUiTask(const std::function<void()>& task) {
  try {
    task();
  } catch (const std::exception& e) {
    log::error(std::string("host UI thread task failed: ") + e.what());
  } catch (...) {
    log::error("host UI thread task failed");
  }
}

}  // namespace outpost
