// A behaviour attached to a scene object; the engine calls its lifecycle operations.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/Ref.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/TypeRegistry.h"

namespace outpost {

class SceneObject;
class Node;
class World;
class Collider;
struct RoutineState;

class Component : public Lifetime {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  SceneObject& object() const { return *object_; }
  Node& node() const;
  World& world() const { return *world_; }
  const TypeInfo& typeInfo() const;
  const std::string& typeName() const { return typeInfo().name; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, on an object active in the scene, and woken.
  bool isActiveAndEnabled() const { return live_; }

  // Lifecycle, in the engine's order. Each is called inside the engine's error guard.
  virtual void onWake() {}
  virtual void onEnabled() {}
  virtual void onStart() {}
  // A component that keeps one of these three as it is is not called for it again: most
  // components of a soldier's model want none of them, and the world stops visiting them.
  virtual void onFrame();
  virtual void onLateFrame();
  virtual void onPhysicsStep();
  virtual void onTriggerEnter(Collider&) {}
  virtual void onDisabled() {}
  virtual void onDestroyed() {}

  // Calls of a registered method by name on game time.
  void schedule(std::string_view method, double delay);
  void scheduleRepeating(std::string_view method, double delay, double period);
  void cancel(std::string_view method);
  bool isScheduled(std::string_view method) const;

  // Routines run by this component, stoppable by name.
  void startRoutine(std::string name, Routine routine);
  // Starts a registered method that returns a routine, by its name.
  bool startRoutine(std::string_view registeredMethod);
  void stopRoutine(std::string_view name);
  void stopAllRoutines();
  bool isRoutineRunning(std::string_view name) const;

  // Invokes a registered method by name; false if there is none.
  bool call(std::string_view method);
  bool call(std::string_view method, const Value& arg);

  // Describe hook for the registry; components register their own fields in theirs.
  static void describe(TypeBuilder<Component>&) {}

 private:
  friend class World;
  friend class SceneObject;
  SceneObject* object_ = nullptr;
  World* world_ = nullptr;  // the object's, kept here: asked for far more often than the object
  mutable const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool woken_ = false;
  bool live_ = false;  // onEnabled has run and onDisabled has not
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  std::size_t slot_ = SIZE_MAX;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<std::pair<int, std::uint32_t>> scheduleGenerations_;  // method index, generation
  std::vector<std::pair<int, int>> scheduleCounts_;                 // method index, pending
};

template <class T>
template <class R, class F>
Value TypeBuilder<T>::callAndWrap(T& self, const std::string& name, F&& call) {
  if constexpr (std::is_same_v<R, Routine>) {
    self.startRoutine(name, call());
    return {};
  } else {
    return wrapResult<R>(std::forward<F>(call));
  }
}

}  // namespace outpost
