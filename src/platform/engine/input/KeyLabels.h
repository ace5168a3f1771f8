// What the screens call a keyboard key: the name its position has on the player's own layout,
// so the controls screen of an AZERTY player shows "A" where WASD's W... sits under "Z". The
// window sets the lookup from the platform's layout; without one, the position's US name.
// One per world, as a world service: KeyLabels::of(world).
#pragma once

#include <functional>
#include <string>

#include "platform/engine/input/Key.h"

namespace outpost {

class World;

class KeyLabels {
 public:
  // The layout's name for a keyboard key; empty for keys it cannot name.
  using Lookup = std::function<std::string(Key)>;

  static KeyLabels& of(World& world);

  void setLookup(Lookup lookup) { lookup_ = std::move(lookup); }
  // The layout's name of a keyboard key, else its own name ("LeftShift", "Space"...).
  std::string keyboardName(Key key) const;

 private:
  Lookup lookup_;
};

}  // namespace outpost
