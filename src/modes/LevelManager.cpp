/*
 * Drives a mission from the saved selection to its end panel. onStart brings the selection into
 * range, places the player and starts the named timers; onFrame then refreshes the labels and
 * watches for the win, while deaths and finished objectives arrive through KitHooks. Kills and the
 * objective flag are kept in the current Level entry, which onFrame tests. Pause, win and failure
 * share one panel arrangement, and leaving always goes through a scene load, so the next manager
 * picks up its mission from the preference store.
 */
#include "modes/LevelManager.h"

#include <algorithm>
#include <string>

#include "localization/Localization.h"
#include "modes/AmmoLabel.h"
#include "modes/SavedProgress.h"
#include "modes/StorePage.h"
#include "modes/WeaponSystemControll.h"
#include "platform/engine/audio/SoundEmitter.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/kit/KitHooks.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponUnit.h"
#include "sdk/GameSdkBridge.h"

namespace outpost {

// The statics outlive the manager of a single scene load. onStart reads the selection again each
// time, while counting carries on, so failures add up across retries.
int LevelManager::m_CurrentSelectedLevel = 0;
int LevelManager::m_CurrentPanel = 0;
Ref<LevelManager> LevelManager::m_instance;
int LevelManager::counting = 0;

// The index is valid once onStart has clamped it; with an empty mission list at() throws
// std::out_of_range.
Level& LevelManager::currentLevel() {
  return m_levels.at(std::size_t(m_CurrentSelectedLevel));
}

// The callbacks capture nothing and go through m_instance, so they do nothing when no instance is
// set.
void LevelManager::registerHooks() {
  // Owned by this manager, so the hooks go with its scene.
  KitHooks& hooks = KitHooks::of(world());
  hooks.add(
      KitHooks::Hook::PlayerDeath,
      [] {
        if (m_instance) m_instance->PlayerDiedFun();
      },
      0, Ref<Component>(this));
  hooks.add(
      KitHooks::Hook::ObjectiveCompleted,
      [] {
        if (m_instance) m_instance->LevelObjectiveisCompleted();
      },
      0, Ref<Component>(this));
}

void LevelManager::onStart() {
  World& w = world();
  w.setTargetFrameRate(40);
  // A later manager neither replaces the instance nor adds hooks while one is set, so a death is
  // handled once.
  if (!m_instance) {
    m_instance = this;
    registerHooks();
  }
  PreferenceStore& prefs = w.prefs();
  m_CurrentSelectedLevel = prefs.readInt(SavedProgress::SelectedLevel);
  if (m_levels.empty()) {
    log::error("LevelManager: the scene lists no missions");
    return;
  }
  // The next button after the last mission leads past the list: play the last one again, and
  // keep the store in step so that a win unlocks nothing beyond the list.
  const int last = int(m_levels.size()) - 1;
  // With five missions the valid numbers are 0 to 4: a stored 5 becomes 4, and a negative number
  // becomes 0.
  if (m_CurrentSelectedLevel < 0 || m_CurrentSelectedLevel > last) {
    const int kept = std::clamp(m_CurrentSelectedLevel, 0, last);
    log::warning("LevelManager: mission " + std::to_string(m_CurrentSelectedLevel) +
                 " does not exist; playing mission " + std::to_string(kept));
    m_CurrentSelectedLevel = kept;
    prefs.writeInt(SavedProgress::SelectedLevel, kept);
  }
  LoadSpecificLevel(m_CurrentSelectedLevel);
  // Missions runs parallel to m_levels and needs an entry for each mission; a shorter list makes
  // at() throw.
  MissionText->text =
      Localization::Get(&object(), Missions.at(std::size_t(m_CurrentSelectedLevel)));
  // These strings are the method names registered in describe, and cancel uses "TimerTick" again
  // later, so a rename has to reach all of them.
  scheduleRepeating("TimerTick", 1, 1);
  schedule("wait", 2);
  schedule("wait2", 4);
}

// The argument is ignored: the mission comes from m_CurrentSelectedLevel, which must be set and in
// range before the call. The player is moved before being activated, so it becomes active already
// at the mission's start point.
void LevelManager::LoadSpecificLevel(int) {
  Level& level = currentLevel();
  Player->node().setPosition(level.Player_Postion->position());
  Player->setActive(true);
  level.Level_Object->setActive(true);
}

void LevelManager::wait() {
  Logic->setActive(true);
}

void LevelManager::wait2() {
  MissionStatement->setActive(false);
}

// One count feeds both labels, so the total on the end panel agrees with the running timer. It
// stops growing when a win or a failure cancels the repeat.
void LevelManager::TimerTick() {
  ++Timer;
  const std::string text = std::to_string(Timer);
  TimerText->text = text;
  TotalTime->text = text;
}

void LevelManager::writeAmmoLabel() {
  WeaponUnit* weapon = WeaponSystemControll::weaponInHand();
  if (!weapon) {
    // Without it the rest of the frame (the win check) must still run.
    if (!ammoLabelWarned_) log::warning("LevelManager: no loadout weapon for the ammo label");
    // Set on the first miss, so the warning is logged once and not on every frame.
    ammoLabelWarned_ = true;
    return;
  }
  bulletTxt->text = AmmoLabel::textFor(*weapon);
}

void LevelManager::onFrame() {
  if (bulletTxt) writeAmmoLabel();
  const float hitPoints = play->hitPoints();
  Health->setValue(hitPoints);
  // Each flag lets its sound play once per manager, even if health recovers and drops again. A
  // fall from 100 to 70 within one frame passes both tests and plays both sounds.
  if (!changed && hitPoints < 100.0f) {
    changed = true;
    SoundPlay();
  }
  if (!changed2 && hitPoints < 80.0f) {
    changed2 = true;
    SoundPlay2();
  }
  if (inputOf(world()).actionUp(Action::Pause) && escapePauses()) PausedBtnFun();
  if (!m_levels.empty()) {
    const Level& level = currentLevel();
    // Both conditions must hold, in whichever order they came about. They stay true on later
    // frames, so once keeps the completion from being scheduled again.
    if (level.Objective_Completed && level.No_of_Enemies == 0 && !once) {
      once = true;
      schedule("LevelCompletedFun", 3);
    }
  }
  Killed->text = std::to_string(enemykilled);
  Killed2->text = std::to_string(enemykilled);
}

// Paused is tested first because pausing sets the time scale to 0, which would fail the test below
// and leave Escape unable to resume.
bool LevelManager::escapePauses() const {
  // Escape pauses play and resumes from the pause panel, nothing else: over the revive offer or
  // an end panel it would stack the pause panel on them and start time again for a dead player.
  if (Paused) return true;
  const bool reviveOffered = RevivePanel && RevivePanel->activeSelf();
  return world().timeScale() > 0 && panel(3).activeSelf() && !reviveOffered;
}

// A panel without a SoundEmitter stays silent, but an index outside LevelPanels throws.
void LevelManager::playPanelSound(int index) {
  if (auto* sound = panel(index).getComponent<SoundEmitter>()) sound->Play();
}

void LevelManager::SoundPlay() {
  playPanelSound(5);
}

void LevelManager::SoundPlay2() {
  playPanelSound(3);
}

void LevelManager::EnemyKilled() {
  --currentLevel().No_of_Enemies;
  ++enemykilled;
}

void LevelManager::LevelObjectiveisCompleted() {
  currentLevel().Objective_Completed = true;
}

// Leaves exactly one panel active; a number outside the list switches them all off.
void LevelManager::ChangeToSpecificPanel(int Number) {
  for (int i = 0; i < int(LevelPanels.size()); ++i) panel(i).setActive(i == Number);
  m_CurrentPanel = Number;
}

// The switch must come first, since it turns off every panel but Number, panel 4 included. With
// Number 0 the result is panels 0 and 4 on and the others off.
void LevelManager::showMenuArrangement(int Number) {
  ChangeToSpecificPanel(Number);
  panel(4).setActive(true);
  panel(5).setActive(false);
  panel(6).setActive(false);
}

// One method both pauses and resumes, by flipping the flag first. Resuming undoes the menu
// arrangement: panels 3, 5 and 6 are on and panel 4 is off.
void LevelManager::PausedBtnFun() {
  Paused = !Paused;
  GameSdkBridge& sdk = GameSdkBridge::Instance();
  if (Paused) {
    world().setTimeScale(0);
    showMenuArrangement(0);
    sdk.showInterstitial(0);
    sdk.showBanner();
  } else {
    world().setTimeScale(1);
    ChangeToSpecificPanel(3);
    panel(4).setActive(false);
    panel(5).setActive(true);
    panel(6).setActive(true);
    sdk.hideBanner();
  }
}

void LevelManager::LevelCompletedFun() {
  cancel("TimerTick");
  showMenuArrangement(2);
  PreferenceStore& prefs = world().prefs();
  // The unlock and the reward go into one transaction, so they are saved together.
  prefs.writeTogether([&] {
    const int selected = prefs.readInt(SavedProgress::SelectedLevel);
    // Only a win on the newest unlocked mission moves the limit: winning mission 4 with 4 unlocked
    // stores 5, while replaying mission 2 leaves 4.
    if (selected >= prefs.readInt(SavedProgress::LevelUnlocked))
      prefs.writeInt(SavedProgress::LevelUnlocked, selected + 1);
    SavedProgress::addCash(prefs, kReward);
  });
  TotalCash->text = std::to_string(kReward);
  schedule("showInter", 1);
  GameSdkBridge::Instance().showBanner();
}

void LevelManager::showInter() {
  GameSdkBridge::Instance().showInterstitial(0);
}

// Time stops in either case. With isRevive set the death is not yet a failure: the offer opens,
// and counting and the mission timer are left to LevelFailedFun.
void LevelManager::PlayerDiedFun() {
  world().setTimeScale(0);
  if (!isRevive) {
    LevelFailedFun();
    return;
  }
  RevivePanel->setActive(true);
  panel(6).setActive(false);
}

void LevelManager::LevelFailedFun() {
  RevivePanel->setActive(false);
  ++counting;
  cancel("TimerTick");
  showMenuArrangement(1);
  GameSdkBridge& sdk = GameSdkBridge::Instance();
  // Failures 1 and 2 show the banner; the third resets the count and skips it. The interstitial is
  // requested every time.
  if (counting == 3)
    counting = 0;
  else
    sdk.showBanner();
  sdk.showInterstitial(0);
}

void LevelManager::NextBtnFun() {
  PreferenceStore& prefs = world().prefs();
  // Must be saved before the scene loads again, because onStart takes the mission from the store.
  // Going past the last mission is allowed here and clamped there.
  prefs.writeInt(SavedProgress::SelectedLevel, prefs.readInt(SavedProgress::SelectedLevel) + 1);
  world().loadScene(world().activeSceneIndex());
  GameSdkBridge::Instance().hideBanner();
}

// The stored selection is untouched, so the same mission starts again.
void LevelManager::ReloadBtnFun() {
  world().loadScene(world().activeSceneIndex());
  GameSdkBridge::Instance().hideBanner();
}

void LevelManager::HomeBtnFun() {
  world().loadScene(0);
  GameSdkBridge::Instance().hideBanner();
}

void LevelManager::RateUs() {
  world().services().openUrl(StorePage::url());
}

void LevelManager::ratePanelClose() {
  GameSdkBridge::Instance().showBanner();
}

// Private state is registered with readOnly, unlike the public fields. The method names are the
// strings the timers are scheduled by.
void LevelManager::describe(TypeBuilder<LevelManager>& t) {
  t.field("bulletTxt", &LevelManager::bulletTxt)
      .field("m_levels", &LevelManager::m_levels)
      .field("LevelPanels", &LevelManager::LevelPanels)
      .staticField("m_CurrentSelectedLevel", &LevelManager::m_CurrentSelectedLevel)
      .staticField("m_CurrentPanel", &LevelManager::m_CurrentPanel)
      .field("Player", &LevelManager::Player)
      .readOnly("Paused", &LevelManager::Paused)
      .field("Timer", &LevelManager::Timer)
      .field("TimerText", &LevelManager::TimerText)
      .readOnly("once", &LevelManager::once)
      .staticField("m_instance", &LevelManager::m_instance, true)
      .field("TotalCash", &LevelManager::TotalCash)
      .field("TotalTime", &LevelManager::TotalTime)
      .field("Killed", &LevelManager::Killed)
      .field("Killed2", &LevelManager::Killed2)
      .readOnly("enemykilled", &LevelManager::enemykilled)
      .field("Logic", &LevelManager::Logic)
      .field("Health", &LevelManager::Health)
      .field("play", &LevelManager::play)
      .field("MissionStatement", &LevelManager::MissionStatement)
      .field("MissionText", &LevelManager::MissionText)
      .field("Missions", &LevelManager::Missions)
      .staticField("counting", &LevelManager::counting)
      .readOnly("changed", &LevelManager::changed)
      .readOnly("changed2", &LevelManager::changed2)
      .field("RevivePanel", &LevelManager::RevivePanel)
      .field("isRevive", &LevelManager::isRevive)
      .method("PausedBtnFun", &LevelManager::PausedBtnFun)
      .method("ChangeToSpecificPanel", &LevelManager::ChangeToSpecificPanel)
      .method("LevelCompletedFun", &LevelManager::LevelCompletedFun)
      .method("LevelFailedFun", &LevelManager::LevelFailedFun)
      .method("PlayerDiedFun", &LevelManager::PlayerDiedFun)
      .method("EnemyKilled", &LevelManager::EnemyKilled)
      .method("LevelObjectiveisCompleted", &LevelManager::LevelObjectiveisCompleted)
      .method("NextBtnFun", &LevelManager::NextBtnFun)
      .method("ReloadBtnFun", &LevelManager::ReloadBtnFun)
      .method("HomeBtnFun", &LevelManager::HomeBtnFun)
      .method("RateUs", &LevelManager::RateUs)
      .method("ratePanelClose", &LevelManager::ratePanelClose)
      .method("showInter", &LevelManager::showInter)
      .method("LoadSpecificLevel", &LevelManager::LoadSpecificLevel)
      .method("wait", &LevelManager::wait)
      .method("wait2", &LevelManager::wait2)
      .method("TimerTick", &LevelManager::TimerTick)
      .method("SoundPlay", &LevelManager::SoundPlay)
      .method("SoundPlay2", &LevelManager::SoundPlay2)
      .method("FreeCoinsAdBtnFun", &LevelManager::FreeCoinsAdBtnFun)
      .method("ReviveAdBtnFun", &LevelManager::ReviveAdBtnFun);
}

OUTPOST_COMPONENT(LevelManager);

}  // namespace outpost
