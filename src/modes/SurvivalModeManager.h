// The survival scene's manager: seats the player on the vehicle, sends enemies in waves at six
// spawn points, counts kills and time, and handles pause, death, the one revive offer of a run
// and the game over that pays 10 coins per kill.
#pragma once

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class Node;
class PlayerVitals;
class SceneObject;
class Slider;
class Text;

class SurvivalModeManager : public Component {
 public:
  // 0 pause menu, 1 game over, 2 completion, 3 play panel, 4 backdrop, 5 in-play element.
  std::vector<Ref<SceneObject>> LevelPanels;
  static int m_CurrentPanel;  ///< Panel last shown alone; kept for the scene tools.
  Ref<SceneObject> Player;
  Ref<SceneObject> Car;  ///< The vehicle the player rides.

 private:
  bool Paused = false;

 public:
  int Timer = 0;  ///< Seconds counted by the timer.
  Ref<Text> TimerText;

 private:
  bool once = false;  // kept for the scene tools; nothing uses it

 public:
  static Ref<SurvivalModeManager> m_instance;         ///< The first live manager.
  int TotalKilled = 0;                                ///< Kills in this run.
  std::vector<Ref<Node>> GenerationPoints;            ///< Spawn points, 6 expected.
  std::vector<Ref<SceneObject>> TemplatesToGenerate;  ///< Enemy templates; entry 0 is used.
  std::vector<int> WayNumbering;  ///< Enemies of each wave, in wave order; at least 3.
  int m_currentWayIndex = 0;      ///< The wave being spawned, or the next one.
  int WaitBetwWays = 0;           ///< Kept for the scene tools; nothing reads it.
  Ref<Text> TotalCash;            ///< Coins earned, on the game-over panel.
  Ref<Text> TotalTime;
  Ref<Text> Killed, Killed2;
  Ref<Slider> Health;
  Ref<PlayerVitals> play;
  Ref<SceneObject> RevivePanel;
  int spawnedEemies = 0;  ///< Enemies made and not yet reported dead.

 private:
  int adding = 0;  // enemies of every wave started so far

 public:
  bool isRevive = true;  ///< The revive offer has not been shown yet in this run.

 private:
  int NumberCreated = -1;  // spawn counter of the current wave

 public:
  void onStart() override;
  void onFrame() override;

  void PausedBtnFun();
  void ChangeToSpecificPanel(int Number);
  void LevelCompletedFun();
  void LevelFailedFun();
  void PlayerDiedFun();
  void EnemyKilled();
  void NextBtnFun();
  void ReloadBtnFun();
  void HomeBtnFun();
  void SetPlayertoSpecificPosition();
  void WayGenerations();
  void WaitForTIme();
  void TimerTick();
  void FreeCoinsAdBtnFun() {}
  void ReviveAdBtnFun() {}
  void wait2() {}

  static void describe(TypeBuilder<SurvivalModeManager>& t);

 private:
  void setEntry(int index, bool active);
  bool escapePauses() const;
  // The count of the current wave; a negative count in the scene counts as an empty wave.
  int currentWayCount() const;
};

}  // namespace outpost
