// Finds the player's parts for the kit (the camera, the walker, the look controller, the view
// offsets) once, and keeps them while they live, so per-frame code never walks the scene.
#pragma once

#include <cstdint>

#include "platform/engine/core/Ref.h"

namespace outpost {

class AnimOffsets;
class CameraContract;
class LookController;
class PlayerWalker;
class World;

class KitLocator {
 public:
  // The world's locator, made on first use.
  static KitLocator& of(World& world);

  CameraContract* camera(World& world);
  PlayerWalker* walker(World& world);
  LookController* look(World& world);
  AnimOffsets* offsets(World& world);

 private:
  template <class T, class Find>
  T* keep(Ref<T>& kept, std::uint64_t& missed, World& world, Find find);

  Ref<CameraContract> camera_;
  Ref<PlayerWalker> walker_;
  Ref<LookController> look_;
  Ref<AnimOffsets> offsets_;
  // Frames of the last search that found nothing: one search a frame at most.
  std::uint64_t cameraMiss_ = ~0ull, walkerMiss_ = ~0ull, lookMiss_ = ~0ull, offsetsMiss_ = ~0ull;
};

}  // namespace outpost
