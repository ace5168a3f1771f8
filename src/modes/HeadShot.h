// A short-lived effect (the "head shot" mark) that faces the player and rises for 0.7 s.
#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class SceneObject;

class HeadShot : public Component {
 public:
  static constexpr double kLifetime = 0.7;

  int speed = 1;  ///< Units per second along its own up axis.

  void onStart() override;
  void onFrame() override;
  static void describe(TypeBuilder<HeadShot>& t);

 private:
  Ref<SceneObject> plyer;
};

}  // namespace outpost
