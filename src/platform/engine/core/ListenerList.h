// The listeners of one event field: those wired in a scene file, then those code adds at run
// time. Firing calls each in turn; one that throws is logged and the rest still run.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Ref.h"
#include "platform/engine/core/Value.h"

namespace outpost {

class Component;
class SceneObject;

using ListenerId = std::uint64_t;

class ListenerList {
 public:
  // A listener as a scene file wires it: a registered method of the first component of type
  // `component` on `target`, with an argument that replaces the event's own when present.
  struct Wired {
    Ref<SceneObject> target;
    std::string component;
    std::string method;
    std::optional<Value> arg;
  };

  const std::vector<Wired>& wired() const { return wired_; }
  void wire(Wired listener) { wired_.push_back(std::move(listener)); }
  // The wired listeners as a field value: an array of records {target, component, method[, arg]}.
  // Listeners added at run time are not part of it, so clones and saved files leave them out.
  Value wiredValue() const;
  void setWiredValue(const Value& listeners);

  // A run-time listener that calls a registered method of `target`; throws std::invalid_argument
  // when the type has no such method.
  ListenerId listen(Component& target, std::string method, std::optional<Value> arg = {});
  // A run-time listener that calls code; `arg` is the event's argument, null for none.
  ListenerId listenWith(std::function<void(const Value* arg)> callback);
  void unlisten(ListenerId id);
  void removeRunTimeListeners() { runTime_.clear(); }
  std::size_t size() const { return wired_.size() + runTime_.size(); }

  // Calls every listener with `arg` (null: the event has none). A wired listener whose target
  // is gone is skipped quietly, as a missing optional object is.
  void fireWith(const Value* arg) const;

 protected:
  static Value objectValue(SceneObject* object);

 private:
  struct RunTime {
    ListenerId id;
    Ref<Component> target;
    std::string method;
    std::optional<Value> arg;
    std::function<void(const Value*)> callback;
  };
  std::vector<Wired> wired_;
  std::vector<RunTime> runTime_;
  ListenerId nextId_ = 1;
};

}  // namespace outpost
