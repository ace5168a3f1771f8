/*
 * Creates a world's label service on first request, and names a key through the layout lookup,
 * falling back to keyName when that is unset or gives nothing.
 */
#include "platform/engine/input/KeyLabels.h"

#include <memory>

#include "platform/engine/core/World.h"

namespace outpost {

KeyLabels& KeyLabels::of(World& world) {
  if (KeyLabels* labels = world.service<KeyLabels>()) return *labels;
  auto labels = std::make_shared<KeyLabels>();
  world.setService(labels);
  return *labels;
}

std::string KeyLabels::keyboardName(Key key) const {
  if (lookup_) {
    std::string name = lookup_(key);
    if (!name.empty()) return name;
  }
  return std::string(keyName(key));
}

}  // namespace outpost
