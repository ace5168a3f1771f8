/*
 * Turns one event firing into calls on its listeners, first the wired ones and then those added at
 * run time. Wired listeners name a component type and a method as text, so both are looked up at
 * each fire, while run-time ones hold a component reference or a callback. Component methods go
 * through callMethod, which reports a missing component or method to the world instead of
 * throwing. wiredValue and setWiredValue carry only the wired half to and from field values.
 */
#include "platform/engine/core/ListenerList.h"

#include <stdexcept>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"

namespace outpost {

namespace {

void callMethod(World& world, Component* c, const std::string& typeName, const SceneObject& target,
                const std::string& method, const Value* arg) {
  if (!c) {
    world.reportError(nullptr, "event listener " + typeName + "." + method,
                      "no " + typeName + " component on '" + target.path() + "'");
    return;
  }
  const MethodInfo* m = c->typeInfo().method(method);
  if (!m) {
    world.reportError(nullptr, "event listener " + typeName + "." + method,
                      c->typeName() + " on '" + target.path() + "' has no method '" + method + "'");
    return;
  }
  // A method that takes no argument gets null even when the event or the listener supplies one, so
  // both kinds of method can listen to the same event.
  world.guarded(c, method, [&] { m->invoke(*c, m->arg == ArgKind::None ? nullptr : arg); });
}

}  // namespace

Value ListenerList::objectValue(SceneObject* object) {
  return Value(Ref<SceneObject>(object));
}

Value ListenerList::wiredValue() const {
  ValueArray out;
  out.reserve(wired_.size());
  for (const Wired& w : wired_) {
    ValueRecord r;
    r.fields.emplace_back("target", w.target);
    r.fields.emplace_back("component", w.component);
    r.fields.emplace_back("method", w.method);
    // Left out when absent, so that reading the record back gives an empty optional and the
    // event's own argument still passes through.
    if (w.arg) r.fields.emplace_back("arg", *w.arg);
    out.push_back(std::move(r));
  }
  return out;
}

void ListenerList::setWiredValue(const Value& listeners) {
  std::vector<Wired> out;
  for (const Value& entry : listeners.asArray()) {
    const ValueRecord& r = entry.asRecord();
    Wired w;
    if (const Value* t = r.find("target")) {
      if (auto* o = std::get_if<Ref<SceneObject>>(&t->v))
        w.target = *o;
      else if (auto* c = std::get_if<Ref<Component>>(&t->v))
        w.target = *c ? Ref<SceneObject>(&(*c)->object()) : Ref<SceneObject>();
      else if (!t->isNull())
        throw FieldError(std::string("listener target: expected object, got ") + t->kindName());
    }
    const Value* component = r.find("component");
    const Value* method = r.find("method");
    if (!component || !method) throw FieldError("a listener needs a component and a method");
    w.component = component->asText();
    w.method = method->asText();
    if (const Value* a = r.find("arg")) w.arg = *a;
    out.push_back(std::move(w));
  }
  // Replaced only after every entry has parsed, so a FieldError midway leaves the old listeners in
  // place.
  wired_ = std::move(out);
}

ListenerId ListenerList::listen(Component& target, std::string method, std::optional<Value> arg) {
  if (!target.typeInfo().method(method))
    throw std::invalid_argument(target.typeName() + " has no method '" + method +
                                "' to listen with");
  ListenerId id = nextId_++;
  runTime_.push_back({id, Ref<Component>(&target), std::move(method), std::move(arg), {}});
  return id;
}

ListenerId ListenerList::listenWith(std::function<void(const Value* arg)> callback) {
  ListenerId id = nextId_++;
  // An empty callback is accepted but does nothing: fireWith then takes the component path and
  // finds no target.
  runTime_.push_back({id, {}, {}, {}, std::move(callback)});
  return id;
}

void ListenerList::unlisten(ListenerId id) {
  for (auto it = runTime_.begin(); it != runTime_.end(); ++it)
    if (it->id == id) {
      runTime_.erase(it);
      return;
    }
}

void ListenerList::fireWith(const Value* arg) const {
  // Listeners may change this list, or destroy the component that owns it, while it fires.
  std::vector<Wired> wired = wired_;
  // With both lists copied, a listener added during the fire waits for the next one, and one
  // removed during it is still called this time.
  std::vector<RunTime> runTime = runTime_;
  for (const Wired& w : wired) {
    SceneObject* target = w.target.get();
    if (!target) continue;
    callMethod(target->world(), target->getComponent(w.component), w.component, *target, w.method,
               w.arg ? &*w.arg : arg);
  }
  for (const RunTime& r : runTime) {
    if (r.callback) {
      if (World* world = World::currentOrNull()) {
        world->guarded(nullptr, "event listener", [&] { r.callback(arg); });
      } else {
        // Without a current world there is no guarded call to use, so exceptions are caught here
        // to let the remaining listeners run.
        try {
          r.callback(arg);
        } catch (const std::exception& e) {
          log::error(std::string("event listener: ") + e.what());
        } catch (...) {
          log::error("event listener: unknown error");
        }
      }
      continue;
    }
    Component* c = r.target.get();
    if (!c) continue;
    callMethod(c->world(), c, c->typeName(), c->object(), r.method, r.arg ? &*r.arg : arg);
  }
}

}  // namespace outpost
