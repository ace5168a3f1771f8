// The health bar over a mission objective that must be destroyed: shows the share of hit points
// left and keeps facing the player.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class ExplosiveObject;
class Node;
class UiImage;

class objectveHealth : public Component {
 public:
  Ref<ExplosiveObject> Script1;
  Ref<Node> Player;
  Ref<UiImage> HealthBar;

  void onStart() override;
  void onFrame() override;
  static void describe(TypeBuilder<objectveHealth>& t);

 private:
  float maxhealth = 0;
};

}  // namespace outpost
