/*
 * Drives the survival manager through a prepared scene and checks its wave timing, wave order,
 * limit on living enemies, revive, payout, pause and level selection. A wave's soldiers appear on
 * repeated ticks, and the kill that finishes off the wave schedules the next one. Some tests let
 * the clock run, while others call the tick directly to step through many waves quickly. Wave
 * sizes are replaced before the first frame, ahead of the manager's start.
 */
#include "modes/SurvivalModeManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "modes/SavedProgress.h"
#include "modes/SurvivalScene.h"
#include "platform/host/SimulatedHostSystem.h"
#include "platform/kit/PlayerWalker.h"

namespace outpost {
namespace {

using testing::SurvivalScene;

class Survival : public SurvivalScene {};

// The player is attached to the car in the first frame but can still walk; a second later the seat
// position is set and walking is switched off.
TEST_F(Survival, SeatsThePlayerOnTheVehicleAfterOneSecond) {
  frames(1);
  EXPECT_EQ(rig.player->parent(), car);
  EXPECT_TRUE(rig.walker->enabled());
  runUntil(1.05);
  EXPECT_NEAR(rig.player->node().localPosition().y, 3, 1e-4);
  EXPECT_NEAR(rig.player->node().position().z, 20, 1e-4);
  EXPECT_FALSE(rig.walker->enabled());
  EXPECT_EQ(SurvivalModeManager::m_instance.get(), manager);
}

// Soldiers come half a second apart, the first at 7 s. adding() is the running sum of started wave
// sizes: 3, 3 + 5 = 8, 8 + 2 = 10, then 10 + 3 = 13 when the cycle returns to the first wave.
TEST_F(Survival, WavesOfThreeFiveAndTwoComeOnTimeAndCycle) {
  runUntil(6.98);
  EXPECT_TRUE(enemies().empty());
  EXPECT_EQ(adding(), 3);
  runUntil(7.01);
  ASSERT_EQ(enemies().size(), 1u);
  runUntil(7.51);
  EXPECT_EQ(enemies().size(), 2u);
  runUntil(8.01);
  EXPECT_EQ(enemies().size(), 3u);
  runUntil(12);
  EXPECT_EQ(enemies().size(), 3u) << "the wave is complete";
  // The index already points to the next wave once the current one is fully out, before its
  // soldiers are killed.
  EXPECT_EQ(manager->m_currentWayIndex, 1);

  // Every copy is sent after the player from one of the spawn points.
  for (CharacterHealth* enemy : enemies()) {
    auto* soldier = enemy->object().getComponent<SoldierContract>();
    EXPECT_FALSE(soldier->standWatch);
    EXPECT_TRUE(soldier->followPlayer);
    EXPECT_TRUE(enemy->object().activeInHierarchy());
    EXPECT_NEAR(enemy->node().position().z, 40, 1e-4);
  }

  kill(3);
  EXPECT_EQ(manager->TotalKilled, 3);
  EXPECT_EQ(manager->spawnedEemies, 0);
  runUntil(12.95);
  EXPECT_EQ(adding(), 3);
  runUntil(13.01);
  EXPECT_EQ(adding(), 8) << "the second wave starts 1 s after the third kill";
  runUntil(15.01);
  // Dead soldiers still count in enemies(): three from the first wave plus the first of the
  // second, which comes 2 s after its wave starts.
  EXPECT_EQ(enemies().size(), 4u);

  runUntil(20);
  kill(5);
  runUntil(21.01);
  EXPECT_EQ(adding(), 10);
  runUntil(26);
  EXPECT_EQ(enemies().size(), 10u);
  EXPECT_EQ(manager->m_currentWayIndex, 0) << "with three waves the cycle starts at wave 0";
  kill(2);
  runUntil(27.01);
  EXPECT_EQ(adding(), 13);
}

// With ten waves the repeat begins at 10 - 3 = 7, so the order runs 0 to 9 and then 7, 8, 9 over
// and over.
TEST_F(Survival, AfterTheLastWaveTheLastThreeComeRound) {
  manager->WayNumbering = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  frames(1);
  std::vector<int> order;
  for (int wave = 0; wave < 16; ++wave) {
    order.push_back(manager->m_currentWayIndex);
    manager->WaitForTIme();  // creates the wave's one enemy
    manager->WaitForTIme();  // ends the wave
    // Keeps the number alive below six; otherwise the ticks would be skipped and the order would
    // stop advancing.
    kill(1);
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 7, 8, 9, 7, 8, 9}));
}

// With two waves, going back three from the end would give 2 - 3 = -1, so the cycle starts at 0
// instead. Nobody is killed here, which is fine: five waves of one enemy stay under the limit of
// six.
TEST_F(Survival, ShorterWaveListsCycleWholeInsteadOfRunningOffTheStart) {
  manager->WayNumbering = {1, 1};
  frames(1);
  std::vector<int> order;
  for (int wave = 0; wave < 5; ++wave) {
    order.push_back(manager->m_currentWayIndex);
    manager->WaitForTIme();
    manager->WaitForTIme();
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 0, 1, 0}));
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

TEST_F(Survival, SixAliveHoldTheWaveUntilOneDies) {
  manager->WayNumbering = {8, 1, 1};
  // Six soldiers at half-second steps from 7 s: the sixth comes at 7 + 5 x 0.5 = 9.5 s.
  runUntil(9.51);
  EXPECT_EQ(alive().size(), 6u);
  runUntil(14);
  EXPECT_EQ(enemies().size(), 6u) << "ticks are skipped while six are alive";
  // NumberCreated reads 5 after six creations, and the skipped ticks must not move it.
  EXPECT_EQ(read("NumberCreated").asInt(), 5);
  kill(1);
  runUntil(14.51);
  EXPECT_EQ(enemies().size(), 7u) << "the seventh comes on the first tick after a death";
  EXPECT_EQ(alive().size(), 6u);
}

// A wave of 0 finishes at once and moves the index on, but the next wave is scheduled by a kill.
// With no enemy to kill, nothing starts it and the run stays idle.
TEST_F(Survival, AnEmptyWaveStallsTheRun) {
  manager->WayNumbering = {0, 2, 2};
  runUntil(7.01);
  EXPECT_FALSE(manager->isScheduled("WaitForTIme"));
  EXPECT_EQ(manager->m_currentWayIndex, 1);
  EXPECT_EQ(adding(), 0);
  runUntil(30);
  EXPECT_TRUE(enemies().empty());
  EXPECT_FALSE(manager->isScheduled("WayGenerations"));
}

// The first death stops time and shows the offer without ending the run: entry 1 turns true only
// after giving up, which also cancels the timer and the wave schedule.
TEST_F(Survival, FirstDeathOffersTheReviveAndGivingUpEndsTheRun) {
  runUntil(2);
  rig.vitals->ApplyDamage(1000);
  frames(1);
  EXPECT_EQ(world.timeScale(), 0);
  EXPECT_FALSE(manager->isRevive);
  EXPECT_TRUE(revivePanel->activeSelf());
  EXPECT_FALSE(entry(5));
  EXPECT_FALSE(entry(1));

  manager->LevelFailedFun();  // the give-up button
  EXPECT_FALSE(manager->isRevive);
  EXPECT_FALSE(revivePanel->activeSelf());
  EXPECT_TRUE(entry(1));
  EXPECT_TRUE(entry(4));
  EXPECT_FALSE(entry(3));
  EXPECT_FALSE(manager->isScheduled("TimerTick"));
  EXPECT_FALSE(manager->isScheduled("WayGenerations"));
}

// The waves add up to 3 + 5 + 4 = 12 kills, worth 12 x 10 = 120, and the 50 already saved makes
// 170.
TEST_F(Survival, TwelveKillsPayOneHundredTwentyAtGameOver) {
  store.writeInt(SavedProgress::TotalCash, 50);
  manager->WayNumbering = {3, 5, 4};
  bool revived = false;
  // The limit of 120 s of game time ends the loop if waves stop coming, and the assertion after it
  // then reports the shortfall.
  while (manager->TotalKilled < 12 && world.time().now < 120) {
    frames(1);
    kill(int(alive().size()));
    // Uses up the single revive partway through, so that the death after the loop goes straight to
    // game over. It also shows that kills from before the revive are still paid.
    if (manager->TotalKilled >= 5 && !revived) {
      rig.vitals->ApplyDamage(1000);  // the first death only offers the revive
      frames(1);
      ASSERT_TRUE(revivePanel->activeSelf());
      ad->watchVideotoRevive();
      revived = true;
    }
  }
  ASSERT_EQ(manager->TotalKilled, 12);
  rig.vitals->ApplyDamage(1000);
  frames(1);
  EXPECT_EQ(manager->TotalCash->text, "120");
  EXPECT_EQ(store.readInt(SavedProgress::TotalCash), 170);
  EXPECT_TRUE(entry(1));
  EXPECT_TRUE(entry(4));
  EXPECT_FALSE(entry(5));
  EXPECT_FALSE(revivePanel->activeSelf());
  EXPECT_FALSE(manager->isScheduled("WaitForTIme"));
}

// The same button pauses and resumes. Entries 0 and 4 are true while paused, 3 and 5 during play.
TEST_F(Survival, PauseFreezesSpawnsAndTheTimer) {
  auto host = SimulatedHostSystem::install(world);
  runUntil(7.6);
  const std::size_t before = enemies().size();
  const int timer = manager->Timer;
  ASSERT_EQ(manager->TimerText->text, std::to_string(timer));
  // Drops requests made during start-up, so the list at the end holds just those from the two
  // button presses.
  host->clearRequests();

  manager->PausedBtnFun();
  EXPECT_EQ(world.timeScale(), 0);
  EXPECT_TRUE(entry(0));
  EXPECT_TRUE(entry(4));
  EXPECT_FALSE(entry(3));
  EXPECT_FALSE(entry(5));
  // Frames still run at time scale 0, but game time does not advance, so neither a spawn nor a
  // timer tick may come due.
  frames(200);
  EXPECT_EQ(enemies().size(), before);
  EXPECT_EQ(manager->Timer, timer);

  manager->PausedBtnFun();
  EXPECT_EQ(world.timeScale(), 1);
  EXPECT_TRUE(entry(3));
  EXPECT_TRUE(entry(5));
  EXPECT_FALSE(entry(0));
  EXPECT_FALSE(entry(4));
  // Just over one second: long enough for the third soldier of the wave and for one timer tick,
  // but not two.
  runUntil(world.time().now + 1.01);
  EXPECT_GT(enemies().size(), before);
  EXPECT_EQ(manager->Timer, timer + 1);

  std::vector<std::string> asked;
  for (const HostRequest& r : host->requests()) asked.push_back(r.method);
  EXPECT_EQ(asked, (std::vector<std::string>{"showBanner", "showInterstitial", "hideBanner"}));
}

// The displays are refreshed by the frame, so one has to run after the damage: 100 - 30 shows as
// 70.
TEST_F(Survival, FramesShowHitPointsAndKills) {
  runUntil(8.01);
  kill(2);
  rig.vitals->ApplyDamage(30);
  frames(1);
  EXPECT_FLOAT_EQ(manager->Health->value(), 70);
  EXPECT_EQ(manager->Killed->text, "2");
}

// At the largest 32-bit value the level stays put, since adding one would overflow.
TEST_F(Survival, NextAddsOneToTheSelectedLevelWithoutOverflowing) {
  frames(1);
  store.writeInt(SavedProgress::SelectedLevel, 4);
  manager->NextBtnFun();
  EXPECT_EQ(store.readInt(SavedProgress::SelectedLevel), 5);
  store.writeInt(SavedProgress::SelectedLevel, 2147483647);
  manager->NextBtnFun();
  EXPECT_EQ(store.readInt(SavedProgress::SelectedLevel), 2147483647);
}

}  // namespace
}  // namespace outpost
