/*
 * Caches the player's parts as references in a per-world service. Each getter hands keep() its own
 * search, which runs only when the kept part is gone or inactive.
 */
#include "platform/kit/KitLocator.h"

#include <memory>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/render/SceneCamera.h"
#include "platform/kit/AnimOffsets.h"
#include "platform/kit/CameraContract.h"
#include "platform/kit/LookController.h"
#include "platform/kit/PlayerWalker.h"

namespace outpost {

KitLocator& KitLocator::of(World& world) {
  if (KitLocator* l = world.service<KitLocator>()) return *l;
  auto l = std::make_shared<KitLocator>();
  world.setService(l);
  return *l;
}

// Returns the kept part while its object is active in the hierarchy; otherwise searches, unless a
// search already failed this frame. After a miss in frame 120, further calls return null until
// frame 121. A find resets the mark to ~0, meaning no miss.
template <class T, class Find>
T* KitLocator::keep(Ref<T>& kept, std::uint64_t& missed, World& world, Find find) {
  if (T* t = kept.get(); t && t->object().activeInHierarchy()) return t;
  const std::uint64_t frame = world.time().frame;
  if (missed == frame) return nullptr;
  T* found = find();
  kept = Ref<T>(found);
  missed = found ? ~0ull : frame;
  return found;
}

CameraContract* KitLocator::camera(World& world) {
  // The main camera's own contract is preferred over the first one in the world.
  return keep(camera_, cameraMiss_, world, [&]() -> CameraContract* {
    if (SceneCamera* main = SceneCamera::main(world))
      if (auto* c = main->object().getComponent<CameraContract>()) return c;
    return world.findFirst<CameraContract>();
  });
}

PlayerWalker* KitLocator::walker(World& world) {
  // Goes through the camera to reach the player it follows, and takes the first walker only if
  // that chain breaks.
  return keep(walker_, walkerMiss_, world, [&]() -> PlayerWalker* {
    if (CameraContract* cam = camera(world))
      if (SceneObject* player = cam->playerObj.get())
        if (auto* w = player->getComponent<PlayerWalker>()) return w;
    return world.findFirst<PlayerWalker>();
  });
}

LookController* KitLocator::look(World& world) {
  return keep(look_, lookMiss_, world, [&] { return world.findFirst<LookController>(); });
}

AnimOffsets* KitLocator::offsets(World& world) {
  return keep(offsets_, offsetsMiss_, world, [&] { return world.findFirst<AnimOffsets>(); });
}

}  // namespace outpost
