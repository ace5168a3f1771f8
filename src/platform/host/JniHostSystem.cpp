/*
 * Picks the world's host from what the Java side handed over, and falls back to the empty one when
 * the environment or the object is lacking. The system it adds ties the attachment to the world's
 * life.
 */
#include "platform/host/JniHostSystem.h"

#include "platform/engine/core/Log.h"
#include "platform/host/JniRuntime.h"
#include "platform/host/JniThread.h"
#include "platform/host/NoHost.h"

namespace outpost {

std::shared_ptr<JniHost> JniHostSystem::install(World& world) {
  JavaVM* vm = JniRuntime::vm();
  JniThread thread(vm);
  JNIEnv* env = thread.env();
  jobject activity = env ? JniRuntime::newActivityReference(env) : nullptr;
  if (!activity) {
    log::error(vm ? "JNI host: the Java side set no host object; running with no host"
                  : "JNI host: the game was not loaded by a Java VM; running with no host");
    HostActivity::install(world, std::make_shared<NoHost>());
    return nullptr;
  }
  auto host = std::make_shared<JniHost>(vm, env, activity);
  // The host made its own global reference, so this one would leak if kept.
  env->DeleteGlobalRef(activity);
  HostActivity::install(world, host);
  host->attach(world);
  world.addSystem<JniHostSystem>(host);
  return host;
}

}  // namespace outpost
