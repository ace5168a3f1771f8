// The seven-step timed reward: at each start of its scene it checks how long ago the last gift
// was given, pays the next gift when it is due and shows one icon per gift taken.
#pragma once

#include <vector>

#include "modes/DeviceClock.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class SceneObject;

class TimeRewardTest : public Component {
 public:
  // Coins of gift n (counting from 0), due once at least n days have passed since gift n-1.
  static constexpr int kRewardCoins[7] = {500, 600, 700, 800, 900, 1000, 1500};

  Ref<SceneObject> rewardPanel;  // shown when a gift is given
  static Ref<TimeRewardTest> instance;
  DeviceClock::LocalTime currentDate{};      // local time at start-up
  double result = 0;                         // days since the saved moment, with fraction
  std::vector<Ref<SceneObject>> rewardIcon;  // one per gift, in ladder order
  // Seconds of game time from start-up to the check and the panel. The menu checks at once, so
  // the panel is up before the player can open anything it would cover. [>= 0]
  float checkDelay = 2;

  void onWake() override;
  void onStart() override;

  void unlockReward();
  void rewardPanelFunc();
  void closeReward();

  // The clock the reward reads: the world's DeviceClock service, else the device's own.
  static const DeviceClock& clockOf(const World& world);

  static void describe(TypeBuilder<TimeRewardTest>& t);
};

}  // namespace outpost
