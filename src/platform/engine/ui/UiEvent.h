// A UI event (a click, a slider change): the callbacks to run when it fires.
// Kept deliberately small so that the engine's shared listener type can replace it later.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/World.h"

namespace outpost {

template <class... Args>
class UiEvent {
 public:
  using Callback = std::function<void(Args...)>;

  void add(Callback callback) {
    if (callback) callbacks_.push_back(std::make_shared<const Callback>(std::move(callback)));
  }
  void clear() { callbacks_.clear(); }
  std::size_t size() const { return callbacks_.size(); }
  bool empty() const { return callbacks_.empty(); }

  // Runs every callback in the order added. One that throws writes one error line naming
  // `owner` and `what`; the others still run. Callbacks added or cleared while it runs take
  // effect from the next call, so a listener may safely rewire the event it is called from.
  void invoke(Component& owner, std::string_view what, Args... args) const {
    auto snapshot = callbacks_;
    Ref<Component> alive(&owner);
    World& world = owner.world();
    for (const auto& callback : snapshot)
      world.guarded(alive.get(), what, [&] { (*callback)(args...); });
  }

 private:
  std::vector<std::shared_ptr<const Callback>> callbacks_;
};

}  // namespace outpost
