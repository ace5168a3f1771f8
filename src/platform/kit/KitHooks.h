// Where the game hooks into the kit: the calls the kit makes into the game (the player died, an
// objective was done) are lists of functions the game registers here, so the kit never needs a
// game header. One registry per world.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class World;

class KitHooks {
 public:
  enum class Hook {
    PlayerDeath,         // the player's death routine, before its own effects
    ObjectiveCompleted,  // a removable health pickup used while hurt; a "Destroy" objective hit
  };
  using Id = std::uint64_t;

  // The world's registry, made on first use.
  static KitHooks& of(World& world);

  // Calls run in ascending `order`, then in the order they were added. A hook with an owner is
  // skipped and forgotten once the owner is destroyed (a manager of an unloaded scene).
  Id add(Hook hook, std::function<void()> call, int order = 0, Ref<Component> owner = {});
  void remove(Id id);
  // Runs the hook's calls; each one inside the engine's error guard. Returns how many ran.
  int fire(World& world, Hook hook);
  int count(Hook hook) const;

 private:
  struct Entry {
    Id id;
    Hook hook;
    int order;
    bool owned;
    Ref<Component> owner;
    std::function<void()> call;
  };
  std::vector<Entry> entries_;
  Id next_ = 1;
};

}  // namespace outpost
