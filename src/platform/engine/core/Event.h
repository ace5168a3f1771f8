// An event field a component fires (a death, a click, a slider change), with no argument or one
// bool, int, float, std::string or SceneObject*; scene files wire listeners to it by field name.
#pragma once

#include <functional>
#include <type_traits>

#include "platform/engine/core/ListenerList.h"
#include "platform/engine/core/TypeRegistry.h"

namespace outpost {

template <class... A>
class Event : public ListenerList {
  static_assert(sizeof...(A) <= 1, "an event fires with no argument or one");

 public:
  void fire(A... arg) const {
    if constexpr (sizeof...(A) == 0) {
      fireWith(nullptr);
    } else {
      Value v = toValue(arg...);
      fireWith(&v);
    }
  }
  // Calls `callback` with the event's argument each time the event fires.
  ListenerId listen(std::function<void(A...)> callback) {
    return listenWith([callback = std::move(callback)](const Value* v) {
      if constexpr (sizeof...(A) == 0) {
        callback();
      } else {
        if (!v) throw FieldError("event fired without its argument");
        callback(ArgCodec<A>::from(*v)...);
      }
    });
  }
  using ListenerList::listen;

 private:
  template <class T>
  static Value toValue(const T& a) {
    if constexpr (std::is_same_v<T, SceneObject*>)
      return objectValue(a);
    else
      return Value(a);
  }
};

template <class... A>
struct FieldCodec<Event<A...>> {
  static FieldType type() {
    FieldType t = FieldType::of(FieldKind::Listeners);
    if constexpr (sizeof...(A) == 1) t.eventArg = (ArgCodec<A>::kind, ...);
    return t;
  }
  static Value get(const Event<A...>& e) { return e.wiredValue(); }
  static void set(Event<A...>& e, const Value& v) { e.setWiredValue(v); }
};

}  // namespace outpost
