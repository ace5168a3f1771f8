// A player brain for demos and end-to-end checks: it plays the real game through the same input a
// player uses (moving, looking, firing, reloading, using) and presses the same on-screen buttons.
#pragma once

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace outpost {

class SceneObject;
class CharacterHealth;

class AutoplayBot : public Component {
 public:
  std::string mode = "mission";  ///< "mission" or "survival"
  int mission = 0;               ///< Mission index to start from the menu.
  bool takeRevive = true;        ///< Accept the revive offer through the host's video.

  // Clicks from the main panel to the chosen mission or survival; run once in the menu.
  Routine PlayFromMenu();
  void onFrame() override;
  static void describe(TypeBuilder<AutoplayBot>& t);

 private:
  void fight();
  SceneObject* chooseTarget(Vec3 from);
  bool canSee(Vec3 eye, SceneObject& target, Vec3 aimPoint);
  void steerTowards(Vec3 from, Vec3 to);
  void aimAt(Vec3 eye, Vec3 point, bool& aligned);
  void releaseAll();
  Ref<Component> manager_;
  bool firing_ = false;
  bool menuStarted_ = false;
  int lastScene_ = -2;
  double stuckSince_ = 0;
  double lastSteerTime_ = -1;
  Vec3 lastPosition_{};
};

}  // namespace outpost
