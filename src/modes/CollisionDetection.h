// A trigger volume that counts a kill for the survival run for every collider entering it, and
// removes the soldiers that do.
#pragma once

#include "platform/engine/core/Component.h"

namespace outpost {

class CollisionDetection : public Component {
 public:
  void onTriggerEnter(Collider& other) override;
  static void describe(TypeBuilder<CollisionDetection>&) {}
};

}  // namespace outpost
