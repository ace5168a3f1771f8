// Small helpers shared by the component tests: a component that runs a test's code in the frame,
// and field access by registered name, as scene files and the console have it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/TypeRegistry.h"

namespace outpost::testing {

// Runs `each` in its frame step, so a test can act and look from where game code does.
class FrameHook : public Component {
 public:
  std::function<void()> each;
  void onFrame() override {
    if (each) each();
  }
};

template <class T>
const FieldInfo& registeredField(T& component, const std::string& name) {
  const FieldInfo* f = component.typeInfo().field(name);
  if (!f) throw std::logic_error(component.typeName() + " has no field " + name);
  return *f;
}

template <class T>
Value getField(T& component, const std::string& name) {
  return registeredField(component, name).get(&component);
}

template <class T>
void setField(T& component, const std::string& name, const Value& value) {
  registeredField(component, name).set(&component, value);
}

}  // namespace outpost::testing
