/*
 * Runs an endless survival game: waves of enemies around a player who rides on the car.
 * WayGenerations adds a wave's size to a running target and starts WaitForTIme, which spawns one
 * enemy per tick and moves on to the next wave index when done. Each death comes back to
 * EnemyKilled, and when the kills reach the target the next wave is scheduled. The player's death
 * arrives through a hook, offers one revive and otherwise ends the run, paying coins by kills.
 */
#include "modes/SurvivalModeManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "modes/SavedProgress.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/EngineInput.h"
#include "platform/engine/scene/Instantiate.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/KitHooks.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/SoldierContract.h"
#include "sdk/GameSdkBridge.h"

namespace outpost {

int SurvivalModeManager::m_CurrentPanel = 0;
Ref<SurvivalModeManager> SurvivalModeManager::m_instance;

OUTPOST_COMPONENT(SurvivalModeManager);

// Method names listed here are the ones the timers, cancel() and the enemies' death listener use
// as strings, so a rename has to change both.
void SurvivalModeManager::describe(TypeBuilder<SurvivalModeManager>& t) {
  t.field("LevelPanels", &SurvivalModeManager::LevelPanels)
      .staticField("m_CurrentPanel", &SurvivalModeManager::m_CurrentPanel, true)
      .field("Player", &SurvivalModeManager::Player)
      .field("Car", &SurvivalModeManager::Car)
      .readOnly("Paused", &SurvivalModeManager::Paused)
      .field("Timer", &SurvivalModeManager::Timer)
      .field("TimerText", &SurvivalModeManager::TimerText)
      .readOnly("once", &SurvivalModeManager::once)
      .staticField("m_instance", &SurvivalModeManager::m_instance, true)
      .field("TotalKilled", &SurvivalModeManager::TotalKilled)
      .field("GenerationPoints", &SurvivalModeManager::GenerationPoints)
      .field("TemplatesToGenerate", &SurvivalModeManager::TemplatesToGenerate)
      .field("WayNumbering", &SurvivalModeManager::WayNumbering)
      .field("m_currentWayIndex", &SurvivalModeManager::m_currentWayIndex)
      .field("WaitBetwWays", &SurvivalModeManager::WaitBetwWays)
      .field("TotalCash", &SurvivalModeManager::TotalCash)
      .field("TotalTime", &SurvivalModeManager::TotalTime)
      .field("Killed", &SurvivalModeManager::Killed)
      .field("Killed2", &SurvivalModeManager::Killed2)
      .field("Health", &SurvivalModeManager::Health)
      .field("play", &SurvivalModeManager::play)
      .field("RevivePanel", &SurvivalModeManager::RevivePanel)
      .field("spawnedEemies", &SurvivalModeManager::spawnedEemies)
      .readOnly("adding", &SurvivalModeManager::adding)
      .field("isRevive", &SurvivalModeManager::isRevive)
      .readOnly("NumberCreated", &SurvivalModeManager::NumberCreated)
      .method("PausedBtnFun", &SurvivalModeManager::PausedBtnFun)
      .method("ChangeToSpecificPanel", &SurvivalModeManager::ChangeToSpecificPanel)
      .method("LevelCompletedFun", &SurvivalModeManager::LevelCompletedFun)
      .method("LevelFailedFun", &SurvivalModeManager::LevelFailedFun)
      .method("PlayerDiedFun", &SurvivalModeManager::PlayerDiedFun)
      .method("EnemyKilled", &SurvivalModeManager::EnemyKilled)
      .method("NextBtnFun", &SurvivalModeManager::NextBtnFun)
      .method("ReloadBtnFun", &SurvivalModeManager::ReloadBtnFun)
      .method("HomeBtnFun", &SurvivalModeManager::HomeBtnFun)
      .method("SetPlayertoSpecificPosition", &SurvivalModeManager::SetPlayertoSpecificPosition)
      .method("WayGenerations", &SurvivalModeManager::WayGenerations)
      .method("WaitForTIme", &SurvivalModeManager::WaitForTIme)
      .method("TimerTick", &SurvivalModeManager::TimerTick)
      .method("FreeCoinsAdBtnFun", &SurvivalModeManager::FreeCoinsAdBtnFun)
      .method("ReviveAdBtnFun", &SurvivalModeManager::ReviveAdBtnFun)
      .method("wait2", &SurvivalModeManager::wait2);
}

// ---------------------------------------------------------------- start-up and frames

void SurvivalModeManager::onStart() {
  world().setTargetFrameRate(40);
  // Only the manager that claims m_instance adds the hook, so one death is answered once.
  if (!m_instance) {
    m_instance = this;
    // The mission manager answers the player's death first (order 0), then survival.
    KitHooks::of(world()).add(
        KitHooks::Hook::PlayerDeath,
        [] {
          if (m_instance) m_instance->PlayerDiedFun();
        },
        1, Ref<Component>(this));
  }
  scheduleRepeating("TimerTick", 1, 1);
  // Parented before the delayed SetPlayertoSpecificPosition runs, because that call sets a
  // position relative to the car.
  Player->setParent(&*Car, true);
  schedule("SetPlayertoSpecificPosition", 1);
  schedule("WayGenerations", 5);
}

void SurvivalModeManager::SetPlayertoSpecificPosition() {
  // Local to the car: 3 units above its origin.
  Player->node().setLocalPosition({0, 3, 0});
  // The walker is switched off so that walking does not move the player away from the car.
  if (auto* walker = Player->getComponent<PlayerWalker>()) walker->setEnabled(false);
}

void SurvivalModeManager::onFrame() {
  // The references in this method are optional; a scene that leaves one out just goes without that
  // display.
  if (Health && play) Health->setValue(play->hitPoints());
  if (EngineInput* input = world().service<EngineInput>();
      input && input->actionUp(Action::Pause) && escapePauses())
    PausedBtnFun();
  const std::string kills = std::to_string(TotalKilled);
  if (Killed) Killed->text = kills;
  if (Killed2) Killed2->text = kills;
}

void SurvivalModeManager::TimerTick() {
  ++Timer;
  const std::string seconds = std::to_string(Timer);
  if (TimerText) TimerText->text = seconds;
  if (TotalTime) TotalTime->text = seconds;
}

// ---------------------------------------------------------------- waves

int SurvivalModeManager::currentWayCount() const {
  // A negative size counts as an empty wave. An index outside the list throws std::out_of_range.
  return std::max(0, WayNumbering.at(std::size_t(m_currentWayIndex)));
}

void SurvivalModeManager::WayGenerations() {
  // The target is a total over all waves, matching TotalKilled, which is never reset between them.
  // Waves of 5 and then 8 make it 5 and then 13.
  adding += currentWayCount();
  scheduleRepeating("WaitForTIme", 2, 0.5);
}

void SurvivalModeManager::WaitForTIme() {
  if (spawnedEemies > 5) return;  // at most six alive; this tick does not count
  ++NumberCreated;
  // This tick closes the wave without spawning. Counting from -1 with a size of 3, the ticks
  // reaching 0, 1 and 2 spawn an enemy each and the one reaching 3 ends it.
  if (NumberCreated == currentWayCount()) {
    cancel("WaitForTIme");
    // Set to -1 because the count is raised before it is compared; starting the next wave from 0
    // would spawn one enemy too few, and its target could not be reached.
    NumberCreated = -1;
    // The index moves on when spawning ends, not when the wave is beaten, so from here
    // currentWayCount() gives the size of the next wave.
    ++m_currentWayIndex;
    // After the last wave the last three come round again; a shorter list cycles whole.
    const int last = int(WayNumbering.size()) - 1;
    // With ten waves, index 10 goes back to 7, and 7, 8, 9 repeat. With two waves, 2 - 3 is
    // negative, so it goes back to 0.
    if (m_currentWayIndex > last) m_currentWayIndex = std::max(0, last + 1 - 3);
    return;
  }
  // The range is fixed here and not taken from the list, so GenerationPoints must have an entry
  // for every number drawn; at() throws otherwise.
  const int r = world().random().range(0, 6);
  const Vec3 at = GenerationPoints.at(std::size_t(r))->position();
  SceneObject& enemy = instantiate(*TemplatesToGenerate.at(0), at, Quat::identity());
  if (auto* health = enemy.getComponent<CharacterHealth>())
    health->onDeath.listen(*this, "EnemyKilled");
  else
    log::warning("SurvivalModeManager: enemy '" + enemy.name() +
                 "' has no CharacterHealth; its death cannot be counted");
  // Raised for every spawn and lowered by EnemyKilled, this is the number alive that the limit at
  // the top of the method tests.
  ++spawnedEemies;
  if (auto* soldier = enemy.getComponent<SoldierContract>()) {
    // Set before the activation below, so an inactive copy already has its orders when it is
    // switched on.
    soldier->standWatch = false;
    soldier->followPlayer = true;
  }
  // A template kept inactive in the scene gives inactive copies; the copy is meant to fight.
  if (!enemy.activeSelf()) enemy.setActive(true);
}

void SurvivalModeManager::EnemyKilled() {
  --spawnedEemies;
  ++TotalKilled;
  // Equality holds only when the whole wave has been spawned and killed, as the target counts
  // enemies still to come. The 1 second delay is longer than the 0.5 second spawn interval, which
  // lets the closing tick advance the wave index before WayGenerations reads it.
  if (TotalKilled == adding) schedule("WayGenerations", 1);
}

// ---------------------------------------------------------------- panels and pause

void SurvivalModeManager::setEntry(int index, bool active) {
  // An empty slot is skipped, but an index past the end of the list throws.
  if (SceneObject* panel = LevelPanels.at(std::size_t(index)).get()) panel->setActive(active);
}

void SurvivalModeManager::ChangeToSpecificPanel(int Number) {
  m_CurrentPanel = Number;
  // Entries 4 and 5 are turned off too, so callers set them with setEntry afterwards.
  for (std::size_t i = 0; i < LevelPanels.size(); ++i)
    if (SceneObject* panel = LevelPanels[i].get()) panel->setActive(int(i) == Number);
}

bool SurvivalModeManager::escapePauses() const {
  // As in a mission: never over the revive offer or the end of the run.
  if (Paused) return true;
  // The size check lets a short panel list answer "no pause" where at() would throw.
  const SceneObject* playPanel = LevelPanels.size() > 3 ? LevelPanels.at(3).get() : nullptr;
  const bool reviveOffered = RevivePanel && RevivePanel->activeSelf();
  return world().timeScale() > 0 && playPanel && playPanel->activeSelf() && !reviveOffered;
}

void SurvivalModeManager::PausedBtnFun() {
  // Flipped first, so the same call pauses and resumes.
  Paused = !Paused;
  if (Paused) {
    world().setTimeScale(0);
    ChangeToSpecificPanel(0);
    setEntry(4, true);
    setEntry(5, false);
    GameSdkBridge::Instance().showBanner();
    GameSdkBridge::Instance().showInterstitial(0);
  } else {
    world().setTimeScale(1);
    ChangeToSpecificPanel(3);
    setEntry(4, false);
    setEntry(5, true);
    GameSdkBridge::Instance().hideBanner();
  }
}

// ---------------------------------------------------------------- death and the end of a run

void SurvivalModeManager::PlayerDiedFun() {
  // Time stops for both outcomes, which also blocks the Pause action while the revive offer is
  // open.
  world().setTimeScale(0);
  if (!isRevive) {
    LevelFailedFun();
    return;
  }
  // Cleared as the offer is made, so the next death goes straight to LevelFailedFun.
  isRevive = false;
  RevivePanel->setActive(true);
  setEntry(5, false);
}

void SurvivalModeManager::LevelFailedFun() {
  if (RevivePanel) RevivePanel->setActive(false);
  cancel("TimerTick");
  // A kill that completed a wave may have left this pending; without the cancel, a new wave could
  // start behind the end panel.
  cancel("WayGenerations");
  cancel("WaitForTIme");
  cancel("wait2");
  ChangeToSpecificPanel(1);
  setEntry(4, true);
  setEntry(5, false);
  // Ten coins per kill, so 7 kills pay 70. The label shows this run's earnings, not the balance.
  const int earned = 10 * TotalKilled;
  SavedProgress::addCash(world().prefs(), earned);
  if (TotalCash) TotalCash->text = std::to_string(earned);
  GameSdkBridge::Instance().showInterstitial(0);
  GameSdkBridge::Instance().showBanner();
}

// Unlike a failed run, this pays no coins, requests no adverts and leaves the time scale alone.
void SurvivalModeManager::LevelCompletedFun() {
  cancel("TimerTick");
  cancel("WayGenerations");
  cancel("WaitForTIme");
  ChangeToSpecificPanel(2);
  setEntry(4, true);
  setEntry(5, false);
}

void SurvivalModeManager::NextBtnFun() {
  PreferenceStore& prefs = world().prefs();
  // The same stored index the missions use. It is not compared with a mission list here;
  // LevelManager brings it back into range when it starts.
  const std::int32_t level = prefs.readInt(SavedProgress::SelectedLevel);
  // One past the largest index would overflow; it stays there instead.
  if (level < std::numeric_limits<std::int32_t>::max())
    prefs.writeInt(SavedProgress::SelectedLevel, level + 1);
  world().loadScene(world().activeSceneIndex());
  GameSdkBridge::Instance().hideBanner();
}

void SurvivalModeManager::ReloadBtnFun() {
  world().loadScene(world().activeSceneIndex());
  GameSdkBridge::Instance().hideBanner();
}

void SurvivalModeManager::HomeBtnFun() {
  // Leaves for scene 0, whereas the next and reload buttons load the current scene again.
  world().loadScene(0);
  GameSdkBridge::Instance().hideBanner();
}

}  // namespace outpost
