// One listener of a kit event as a scene file wires it: a method of a component on an object,
// with an optional argument.
#pragma once

#include <string>

#include "platform/engine/core/Ref.h"
#include "platform/engine/core/TypeRegistry.h"

namespace outpost {

class SceneObject;

struct KitListener {
  Ref<SceneObject> target;  ///< The object that carries the component.
  std::string component;    ///< Registered type name of the component.
  std::string method;       ///< Registered method name.
  std::string argument;     ///< Text of the argument; empty for a method without one.

  static void describe(RecordBuilder<KitListener>& r);
};

}  // namespace outpost
