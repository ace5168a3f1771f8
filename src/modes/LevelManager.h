// The mission scene's manager: sets up the chosen mission, counts time and kills, plays the
// warning sounds, and decides win, death, revive offer and failure, with the reward, the unlock,
// the adverts and the way out of the scene.
#pragma once

#include <string>
#include <vector>

#include "modes/Level.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace outpost {

class PlayerVitals;
class SceneObject;
class Slider;
class Text;

class LevelManager : public Component {
 public:
  static constexpr int kPanelCount = 7;
  static constexpr int kReward = 200;

  Ref<Text> bulletTxt;
  std::vector<Level> m_levels;
  std::vector<Ref<SceneObject>> LevelPanels;
  static int m_CurrentSelectedLevel;
  static int m_CurrentPanel;
  Ref<SceneObject> Player;
  int Timer = 0;
  Ref<Text> TimerText;
  static Ref<LevelManager> m_instance;
  Ref<Text> TotalCash;
  Ref<Text> TotalTime;
  Ref<Text> Killed, Killed2;
  Ref<SceneObject> Logic;
  Ref<Slider> Health;
  Ref<PlayerVitals> play;
  Ref<SceneObject> MissionStatement;
  Ref<Text> MissionText;
  std::vector<std::string> Missions;
  static int counting;
  Ref<SceneObject> RevivePanel;
  bool isRevive = true;

  void PausedBtnFun();
  void ChangeToSpecificPanel(int Number);
  void LevelCompletedFun();
  void LevelFailedFun();
  void PlayerDiedFun();
  void EnemyKilled();
  void LevelObjectiveisCompleted();
  void NextBtnFun();
  void ReloadBtnFun();
  void HomeBtnFun();
  void RateUs();
  void ratePanelClose();
  void showInter();
  void LoadSpecificLevel(int level);
  void wait();
  void wait2();
  void TimerTick();
  void SoundPlay();
  void SoundPlay2();
  void FreeCoinsAdBtnFun() {}
  void ReviveAdBtnFun() {}

  void onStart() override;
  void onFrame() override;
  static void describe(TypeBuilder<LevelManager>& t);

 private:
  Level& currentLevel();
  SceneObject& panel(int index) const { return *LevelPanels.at(std::size_t(index)); }
  void showMenuArrangement(int Number);
  bool escapePauses() const;
  void playPanelSound(int index);
  void writeAmmoLabel();
  void registerHooks();

  bool Paused = false;
  bool once = false;
  int enemykilled = 0;
  bool changed = false, changed2 = false;
  bool ammoLabelWarned_ = false;
};

}  // namespace outpost
