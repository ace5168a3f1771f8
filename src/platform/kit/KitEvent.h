// An event of a kit component (a soldier's death): listeners wired in the scene file, plus
// functions game code adds at run time. Invoking calls the wired ones first, in file order.
#pragma once

#include <functional>
#include <vector>

#include "platform/kit/KitListener.h"

namespace outpost {

class World;

class KitEvent {
 public:
  std::vector<KitListener> listeners;  ///< Wired in the scene.

  void addListener(std::function<void()> call) { calls_.push_back(std::move(call)); }
  void removeAllListeners() { calls_.clear(); }
  std::size_t runtimeListenerCount() const { return calls_.size(); }
  // Each listener runs inside the engine's error guard; a missing target or method is logged
  // and skipped.
  void invoke(World& world) const;

 private:
  std::vector<std::function<void()>> calls_;
};

}  // namespace outpost
