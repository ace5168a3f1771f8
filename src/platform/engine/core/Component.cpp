/*
 * Gives components their type lookup, by-name calls, timed calls and routines. Names are resolved
 * through the registered TypeInfo to a method or its index, and the World then does the timing and
 * runs the routines. The component keeps its own lists of routines and pending counts, which the
 * queries here read.
 */
#include "platform/engine/core/Component.h"

#include <algorithm>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"

namespace outpost {

// Reaching this body means the hook is not overridden, so the world is told to stop calling it. An
// override must not call this base version, or it drops its own hook.
void Component::onFrame() {
  world().dropHook(*this, World::kFrameHook);
}

void Component::onLateFrame() {
  world().dropHook(*this, World::kLateFrameHook);
}

void Component::onPhysicsStep() {
  world().dropHook(*this, World::kPhysicsStepHook);
}

Component::~Component() {
  endLifetime();
}

Node& Component::node() const {
  return object_->node();
}

const TypeInfo& Component::typeInfo() const {
  if (!type_) {
    // typeid gives the most derived type only once construction is complete. A first call from a
    // base constructor would cache the wrong type for good.
    type_ = TypeRegistry::get().find(std::type_index(typeid(*this)));
    if (!type_) {
      static const TypeInfo unregistered = [] {
        TypeInfo t;
        t.name = "UnregisteredComponent";
        return t;
      }();
      type_ = &unregistered;
    }
  }
  return *type_;
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before the component is attached there is no world to tell, and only the flag is kept.
  if (object_) world().componentEnabledChanged(*this);
}

namespace {
int methodOrLog(const Component& c, std::string_view method) {
  int index = c.typeInfo().methodIndex(std::string(method));
  if (index < 0)
    log::error(c.typeName() + " has no registered method '" + std::string(method) +
               "' to schedule");
  return index;
}
}  // namespace

void Component::schedule(std::string_view method, double delay) {
  int index = methodOrLog(*this, method);
  if (index >= 0) world().scheduleCall(*this, index, delay, 0);
}

void Component::scheduleRepeating(std::string_view method, double delay, double period) {
  int index = methodOrLog(*this, method);
  if (index < 0) return;
  // A non-positive period would fire forever within one frame.
  world().scheduleCall(*this, index, delay, period > 0 ? period : 1e-3);
}

void Component::cancel(std::string_view method) {
  int index = typeInfo().methodIndex(std::string(method));
  if (index < 0) return;
  World& w = world();
  // Nothing is searched for or removed here: the new generation sets earlier calls apart from
  // later ones, and the zeroed count makes isScheduled() answer false at once.
  ++w.generationFor(*this, index);
  w.pendingCountFor(*this, index) = 0;
}

bool Component::isScheduled(std::string_view method) const {
  int index = typeInfo().methodIndex(std::string(method));
  if (index < 0) return false;
  for (auto& [m, n] : scheduleCounts_)
    if (m == index) return n > 0;
  return false;
}

void Component::startRoutine(std::string name, Routine routine) {
  if (!object_ || destroyed_) return;
  if (!object_->activeInHierarchy()) {
    log::error("routine " + name + " not started: '" + object_->path() + "' is inactive");
    return;
  }
  auto state = std::make_shared<RoutineState>();
  // The state takes over the coroutine from here on. An empty routine has no root and is dropped
  // without a message.
  state->root = routine.release();
  if (!state->root) return;
  state->owner = this;
  state->ownerToken = token();
  state->name = std::move(name);
  routines_.push_back(state);
  world().registerRoutine(state);
}

bool Component::startRoutine(std::string_view registeredMethod) {
  const MethodInfo* m = typeInfo().method(std::string(registeredMethod));
  if (!m || !m->startsRoutine) {
    log::error(typeName() + " has no routine '" + std::string(registeredMethod) + "'");
    return false;
  }
  // The registered wrapper passes the routine to startRoutine() under the method's name, which is
  // then the name to stop it by. The result true means the method was found; on an inactive object
  // the routine is still refused.
  m->invoke(*this, nullptr);
  return true;
}

void Component::stopRoutine(std::string_view name) {
  // Walks a copy, so destroyRoutine() may take entries out of routines_ during the loop. Several
  // routines can share a name, and all of them are stopped.
  auto list = routines_;
  for (auto& r : list)
    if (r->name == name) world().destroyRoutine(r);
}

void Component::stopAllRoutines() {
  auto list = routines_;
  for (auto& r : list) world().destroyRoutine(r);
}

bool Component::isRoutineRunning(std::string_view name) const {
  for (auto& r : routines_)
    if (r->name == name && !r->cancelled && r->root && !r->root.done()) return true;
  return false;
}

bool Component::call(std::string_view method) {
  const MethodInfo* m = typeInfo().method(std::string(method));
  if (!m) return false;
  m->invoke(*this, nullptr);
  return true;
}

bool Component::call(std::string_view method, const Value& arg) {
  const MethodInfo* m = typeInfo().method(std::string(method));
  if (!m) return false;
  // An argument given to a method that takes none is left out, so an event with a value can still
  // call it.
  m->invoke(*this, m->arg == ArgKind::None ? nullptr : &arg);
  return true;
}

}  // namespace outpost
