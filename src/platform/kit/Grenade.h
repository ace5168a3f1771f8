// A thrown grenade: a small bouncing body that blows up when its fuse runs out.
#pragma once

#include <string>

#include "platform/engine/core/Component.h"

namespace outpost {

class Grenade : public Component {
 public:
  float fuseTime = 3;  ///< Seconds from lighting to the blast. [>= 0]
  float radius = 6;    ///< Metres of blast.
  float damage = 150;  ///< At the centre of the blast.
  std::string explosionSound;

  // Starts the fuse (once).
  void light();
  bool exploded() const { return exploded_; }
  Routine Fuse();

  static void describe(TypeBuilder<Grenade>& t);

 private:
  bool lit_ = false;
  bool exploded_ = false;
};

}  // namespace outpost
