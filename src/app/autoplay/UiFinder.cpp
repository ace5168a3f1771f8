/*
 * Picks a button by the handler its click is wired to, then presses it through the event system.
 * The search reads the "onClick" listeners through type information and matches them by method
 * name and, if asked, by a numeric argument. A match alone is not enough, since the event system
 * can still refuse the click.
 */
#include "app/autoplay/UiFinder.h"

#include "platform/engine/core/Log.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EventSystem.h"

namespace outpost {

namespace {
bool wiredTo(const Value& listeners, const std::string& method, std::optional<long long> arg) {
  if (!listeners.is<ValueArray>()) return false;
  for (const Value& l : listeners.asArray()) {
    if (!l.is<ValueRecord>()) continue;
    const Value* m = l.asRecord().find("method");
    if (!m || !m->is<std::string>() || m->asText() != method) continue;
    if (!arg) return true;
    const Value* a = l.asRecord().find("arg");
    // The stored argument may be an integer or a real, so both are compared as doubles: 3 matches
    // 3 and 3.0.
    if (a && (a->is<std::int64_t>() || a->is<double>()) && a->asFloat() == double(*arg))
      return true;
  }
  return false;
}
}  // namespace

SceneObject* UiFinder::buttonCalling(World& world, const std::string& method,
                                     std::optional<long long> arg) {
  for (Button* b : world.findAll<Button>()) {
    const FieldInfo* f = b->typeInfo().field("onClick");
    if (!f || !f->get) continue;
    Value listeners = f->get(dynamic_cast<void*>(b));
    if (wiredTo(listeners, method, arg)) return &b->object();
  }
  return nullptr;
}

bool UiFinder::press(World& world, const std::string& method, std::optional<long long> arg) {
  SceneObject* button = buttonCalling(world, method, arg);
  // A missing button is not logged; a refused click is.
  if (!button) return false;
  UiOutcome outcome = EventSystem::of(world).click(*button);
  if (!outcome.done) log::info("autoplay: cannot press " + method + ": " + outcome.reason);
  return outcome.done;
}

}  // namespace outpost
