/*
 * Keeps one list of hooks for all kinds, sorted by order as they are added, so firing only has to
 * filter it.
 */
#include "platform/kit/KitHooks.h"

#include <algorithm>
#include <memory>

#include "platform/engine/core/World.h"

namespace outpost {

KitHooks& KitHooks::of(World& world) {
  if (KitHooks* hooks = world.service<KitHooks>()) return *hooks;
  auto hooks = std::make_shared<KitHooks>();
  world.setService(hooks);
  return *hooks;
}

KitHooks::Id KitHooks::add(Hook hook, std::function<void()> call, int order, Ref<Component> owner) {
  // Remembered apart from the reference, since a destroyed owner would otherwise look like a hook
  // that never had one.
  const bool owned = owner.get() != nullptr;
  const Id id = next_++;
  Entry e{id, hook, order, owned, std::move(owner), std::move(call)};
  // Stable insertion keeps equal orders in registration order.
  auto at = std::upper_bound(entries_.begin(), entries_.end(), e.order,
                             [](int o, const Entry& x) { return o < x.order; });
  // Adding order 0 to orders 0, 0, 5 places it third, before the 5.
  entries_.insert(at, std::move(e));
  return id;
}

void KitHooks::remove(Id id) {
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

int KitHooks::fire(World& world, Hook hook) {
  std::erase_if(entries_, [](const Entry& e) { return e.owned && !e.owner; });
  // A call may add or remove hooks; run what was registered when the hook fired.
  std::vector<Entry> due;
  // These are copies, so a hook removed by an earlier call in this firing still runs.
  for (const Entry& e : entries_)
    if (e.hook == hook && e.call) due.push_back(e);
  int ran = 0;
  for (const Entry& e : due) {
    // Checked again because an earlier call may have destroyed this owner.
    if (e.owned && !e.owner) continue;
    world.guarded(e.owner.get(), "kit hook", e.call);
    ++ran;
  }
  return ran;
}

int KitHooks::count(Hook hook) const {
  return int(std::count_if(entries_.begin(), entries_.end(), [hook](const Entry& e) {
    return e.hook == hook && (!e.owned || e.owner);
  }));
}

}  // namespace outpost
