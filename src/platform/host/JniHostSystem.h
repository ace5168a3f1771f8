// Keeps the JNI host attached to its world: the Java side's answers reach the world from the
// host's install until the world goes.
#pragma once

#include <memory>

#include "platform/engine/core/World.h"
#include "platform/engine/core/WorldSystem.h"
#include "platform/host/JniHost.h"

namespace outpost {

class JniHostSystem : public WorldSystem {
 public:
  // Makes the Java object handed over by the Java side (JniRuntime) the world's host activity.
  // Without one (the library not loaded by Java, or no host set) the world gets the empty handle
  // and the log says why; null is returned.
  static std::shared_ptr<JniHost> install(World& world);

  explicit JniHostSystem(std::shared_ptr<JniHost> host) : host_(std::move(host)) {}
  // Worlds end their systems before their message queue: answers stop while it still exists.
  ~JniHostSystem() override { host_->detach(); }

 private:
  std::shared_ptr<JniHost> host_;
};

}  // namespace outpost
