/*
 * Turns listeners stored as names and text into calls: it finds the component on the target, looks
 * up the method in its type information and converts the argument.
 */
#include "platform/kit/KitEvent.h"

#include <string>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"

namespace outpost {

namespace {
// The listener's argument text as the method wants it.
Value argumentFor(const MethodInfo& m, const std::string& text) {
  switch (m.arg) {
    case ArgKind::Int:
      return Value(std::stoi(text));
    case ArgKind::Float:
      return Value(std::stof(text));
    // Any other text, "True" included, counts as false.
    case ArgKind::Bool:
      return Value(text == "true" || text == "1");
    default:
      return Value(text);
  }
}

void callListener(World& world, const KitListener& l) {
  SceneObject* target = l.target.get();
  if (!target) {
    log::error("event listener " + l.component + "." + l.method + ": its object is gone");
    return;
  }
  Component* c = target->getComponent(l.component);
  // A missing component and a missing method both end as null and share one error.
  const MethodInfo* m = c ? c->typeInfo().method(l.method) : nullptr;
  if (!m) {
    log::error("event listener: '" + target->path() + "' has no " + l.component + "." + l.method);
    return;
  }
  world.guarded(c, l.method, [&] {
    if (m->arg == ArgKind::None) {
      m->invoke(*c, nullptr);
    } else {
      // Converted inside the guard because std::stoi and std::stof throw on empty or non-numeric
      // text.
      const Value arg = argumentFor(*m, l.argument);
      m->invoke(*c, &arg);
    }
  });
}
}  // namespace

void KitEvent::invoke(World& world) const {
  const auto wired = listeners;
  for (const KitListener& l : wired) callListener(world, l);
  // Copied only now, so a function added by a wired listener still runs in this invoke; one added
  // by a run-time call waits for the next.
  const auto calls = calls_;
  for (const auto& call : calls) world.guarded(nullptr, "event listener", call);
}

}  // namespace outpost
