/*
 * Plays missions on the player rig and checks what the level manager does with kills, damage,
 * deaths, time, buttons and saved progress. A test first writes the saved progress, since the
 * manager takes its mission from there, then builds the missions and runs frames until the outcome
 * is due. Each mission is given as its number of enemies and whether its objective is already
 * done; {0, true} is therefore won without playing, which the reward tests use. Outcomes are read
 * from the panels shown, the stored values and the recorded SDK calls.
 */
#include "modes/LevelManager.h"

#include <gtest/gtest.h>

#include "modes/MissionFixture.h"
#include "modes/StorePage.h"
#include "platform/engine/core/SceneSource.h"
#include "support/PartWayFault.h"

namespace outpost {
namespace {

using testing::MissionSpec;

class Mission : public testing::MissionFixture {
 protected:
  int timer() { return manager->Timer; }
  int enemiesLeft() { return current().No_of_Enemies; }
  bool won() { return shown(2); }
  // Far more than the 100 hit points the player has, so one call is enough.
  void die() { rig.vitals->ApplyDamage(1000); }
};

TEST_F(Mission, StartsTheChosenMissionAtItsStartPointWithItsBriefing) {
  // Missions count from 0, so 1 selects the second of the two built below.
  store.writeInt(SavedProgress::SelectedLevel, 1);
  mission({{1, true}, {2, true}});
  frames(1);
  EXPECT_EQ(LevelManager::m_CurrentSelectedLevel, 1);
  EXPECT_FALSE(manager->m_levels.at(0).Level_Object->activeSelf());
  EXPECT_TRUE(manager->m_levels.at(1).Level_Object->activeSelf());
  EXPECT_NEAR(rig.player->node().position().x, 10, 0.01);
  EXPECT_EQ(manager->MissionText->text, "mission.briefing.1")
      << "a key without an entry reads as itself";
  EXPECT_EQ(world.time().targetFrameRate, 40);
  EXPECT_EQ(LevelManager::m_instance.get(), manager);

  // Crosses the two-second mark, when the game logic and the mission statement are on; the next
  // stretch crosses the four-second mark, by which the statement is gone.
  runFor(2.1);
  EXPECT_TRUE(manager->Logic->activeSelf());
  EXPECT_TRUE(manager->MissionStatement->activeSelf());
  runFor(2.0);
  EXPECT_FALSE(manager->MissionStatement->activeSelf());
  // Just over 4 seconds have run in all, and the timer counts whole seconds.
  EXPECT_EQ(timer(), 4);
  EXPECT_EQ(manager->TimerText->text, "4");
  EXPECT_EQ(manager->TotalTime->text, "4");
}

TEST_F(Mission, PastTheLastMissionPlaysTheLastOneAndKeepsTheStoreInStep) {
  // With two missions the last index is 1, so 2 is one past the end, as it would be after winning
  // the last one. The manager plays mission 1 and writes that 1 back, or the store and the scene
  // would disagree.
  store.writeInt(SavedProgress::SelectedLevel, 2);
  mission({{1, false}, {1, false}});
  frames(1);
  EXPECT_EQ(LevelManager::m_CurrentSelectedLevel, 1);
  EXPECT_EQ(store.readInt(SavedProgress::SelectedLevel), 1);
  EXPECT_TRUE(manager->m_levels.at(1).Level_Object->activeSelf());
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

TEST_F(Mission, AMissionDoneFromTheEditorIsWonThreeSecondsAfterStart) {
  mission({{0, true}});
  // The two stretches bracket the delay: still nothing at 2.9 seconds, won by 3.1. The win tests
  // further down run 3.1 seconds for the same reason.
  runFor(2.9);
  EXPECT_FALSE(won());
  runFor(0.2);
  EXPECT_TRUE(won());
  EXPECT_EQ(arrangement(), (std::vector<int>{2, 4}));
}

TEST_F(Mission, KillsAloneDoNotWinUntilTheObjectiveIsDone) {
  mission({{3, false}});
  frames(1);
  kill(3);
  // Longer than the three-second delay, so a win started by the kills alone would have shown by
  // now.
  runFor(4);
  EXPECT_FALSE(won());
  EXPECT_EQ(manager->Killed->text, "3");
  EXPECT_EQ(manager->Killed2->text, "3");
  // The kit reports the removable health pickup through its hook.
  KitHooks::of(world).fire(world, KitHooks::Hook::ObjectiveCompleted);
  EXPECT_TRUE(current().Objective_Completed);
  // The delay counts from the moment the last condition is met, here the objective, and not from
  // the start of the mission.
  runFor(2.9);
  EXPECT_FALSE(won());
  runFor(0.2);
  EXPECT_TRUE(won());
}

TEST_F(Mission, AKillBeyondTheCountMakesTheMissionUnwinnable) {
  mission({{3, true}});
  frames(1);
  kill(4);
  // Three enemies less four kills is -1. The objective is done and five seconds pass without a
  // win, so a count below zero does not stand for a cleared mission.
  EXPECT_EQ(enemiesLeft(), -1);
  runFor(5);
  EXPECT_FALSE(won());
}

TEST_F(Mission, OneHeavyHitStartsBothWarningSoundsInTheSameFrame) {
  mission({{1, false}});
  // Lets the manager settle on full health first, so that the hit is the only change it can react
  // to.
  frames(2);
  EXPECT_FALSE(read(*manager, "changed").asBool());
  rig.vitals->ApplyDamage(30);
  frames(1);
  EXPECT_TRUE(read(*manager, "changed").asBool());
  EXPECT_TRUE(read(*manager, "changed2").asBool());
  EXPECT_FLOAT_EQ(manager->Health->value(), 70);
}

TEST_F(Mission, ALightHitStartsOnlyTheFirstWarningSound) {
  mission({{1, false}});
  frames(2);
  // Leaves 90 of 100 hit points, enough of a loss for the first warning but not for the second;
  // the heavy hit, which leaves 70, sets off both.
  rig.vitals->ApplyDamage(10);
  frames(1);
  EXPECT_TRUE(read(*manager, "changed").asBool());
  EXPECT_FALSE(read(*manager, "changed2").asBool());
}

TEST_F(Mission, FirstDeathOffersTheReviveAndASecondDeathAfterItFails) {
  // The first death stops time and shows the revive offer, with neither the play nor the failure
  // panels. Once isRevive is false the offer is used up, so the second death goes straight to the
  // failure panels.
  mission({{1, false}});
  frames(2);
  die();
  frames(1);
  EXPECT_EQ(world.timeScale(), 0);
  EXPECT_TRUE(manager->RevivePanel->activeSelf());
  EXPECT_FALSE(shown(6));
  EXPECT_FALSE(shown(1));

  // The revive, as the rewarded video does it.
  manager->isRevive = false;
  manager->RevivePanel->setActive(false);
  rig.vitals->setHitPoints(100);
  // The death stopped the clock, so it has to run again before the second death is played.
  world.setTimeScale(1);
  frames(2);
  die();
  frames(1);
  EXPECT_FALSE(manager->RevivePanel->activeSelf());
  EXPECT_EQ(arrangement(), (std::vector<int>{1, 4}));
  EXPECT_EQ(world.timeScale(), 0);
}

TEST_F(Mission, EveryThirdFailureOfTheRunShowsNoBanner) {
  mission({{1, false}});
  frames(1);
  // One entry for each failure in turn: the third shows no banner and the fourth shows one again.
  // The other ad call is made at every failure.
  const std::vector<int> bannersAtFailure = {1, 1, 0, 1};
  for (std::size_t i = 0; i < bannersAtFailure.size(); ++i) {
    // Cleared each time round, so that the counts are those of this one failure and not a running
    // total.
    resetSdkLog();
    manager->LevelFailedFun();
    EXPECT_EQ(sdkCalls("showBanner"), bannersAtFailure[i]) << "failure " << i + 1;
    EXPECT_EQ(sdkCalls("显示插页广告"), 1) << "failure " << i + 1;
  }
}

TEST_F(Mission, AWinOnAFreshInstallUnlocksTheNextMissionAndPays200) {
  mission({{0, true}});
  runFor(3.1);
  ASSERT_TRUE(won());
  // Winning mission 0 unlocks index 1. Nothing was stored before, so the cash is the reward alone.
  EXPECT_EQ(store.readInt(SavedProgress::LevelUnlocked), 1);
  EXPECT_EQ(store.readInt(SavedProgress::TotalCash), 200);
  EXPECT_EQ(manager->TotalCash->text, "200");
  // Cleared after the win is on screen, so the call counted below is one that comes later, within
  // 1.1 seconds.
  resetSdkLog();
  runFor(1.1);
  EXPECT_EQ(sdkCalls("显示插页广告"), 1);
}

// The unlock and the coins in one transaction, so a crash cannot keep one without the other.
TEST_F(Mission, AWinIsSavedWholeOrNotAtAll) {
  store.writeInt(SavedProgress::TotalCash, 50);
  mission({{0, true}});
  auto read = [&] { return testing::savedValues(store, {"LevelUnlocked", "TotalCash"}); };
  // Both values must be saved together: mission 1 unlocked and 50 + 200 = 250 coins.
  EXPECT_EQ(testing::writesOfAllOrNothing(store, [&] { manager->LevelCompletedFun(); }, read,
                                          {{"LevelUnlocked", "1"}, {"TotalCash", "250"}}),
            2);
}

TEST_F(Mission, WinningAnAlreadyWonMissionPaysButUnlocksNothing) {
  store.writeInt(SavedProgress::SelectedLevel, 1);
  // Winning mission 1 would unlock 2, which is below the 5 already reached. The stored value must
  // not fall back to it, while the coins still go from 50 to 250.
  store.writeInt(SavedProgress::LevelUnlocked, 5);
  store.writeInt(SavedProgress::TotalCash, 50);
  mission({{0, true}, {0, true}});
  runFor(3.1);
  ASSERT_TRUE(won());
  EXPECT_EQ(store.readInt(SavedProgress::LevelUnlocked), 5);
  EXPECT_EQ(store.readInt(SavedProgress::TotalCash), 250);
}

TEST_F(Mission, ADeathAfterTheWinKeepsTheRewardAndShowsTheReviveOffer) {
  mission({{0, true}});
  runFor(3.1);
  ASSERT_TRUE(won());
  die();
  frames(1);
  EXPECT_TRUE(manager->RevivePanel->activeSelf());
  // The win has already been saved, so the failure panels replace it on screen without touching
  // the coins or the unlock.
  manager->LevelFailedFun();
  EXPECT_EQ(arrangement(), (std::vector<int>{1, 4}));
  EXPECT_EQ(store.readInt(SavedProgress::TotalCash), 200);
  EXPECT_EQ(store.readInt(SavedProgress::LevelUnlocked), 1);
}

TEST_F(Mission, TheTimerStandsStillWhilePausedDuringTheReviveOfferAndAfterFailure) {
  mission({{1, false}});
  // The extra 0.05 puts the clock just past a whole second, so the readings do not hang on which
  // frame the second falls in. After the pause one more second makes 3.05, which reads as 3.
  runFor(2.05);
  ASSERT_EQ(timer(), 2);

  manager->PausedBtnFun();
  EXPECT_EQ(arrangement(), (std::vector<int>{0, 4}));
  runFor(3);
  EXPECT_EQ(timer(), 2);
  // The same button resumes: a second press brings the play panels back and lets the timer go on
  // from 2.
  manager->PausedBtnFun();
  EXPECT_EQ(arrangement(), (std::vector<int>{3, 5, 6}));
  runFor(1);
  EXPECT_EQ(timer(), 3);

  die();
  runFor(3);
  EXPECT_EQ(timer(), 3);
  manager->LevelFailedFun();
  world.setTimeScale(1);  // even with game time running again
  runFor(3);
  EXPECT_EQ(timer(), 3);
}

TEST_F(Mission, TheBackKeyPauses) {
  mission({{1, false}});
  frames(1);
  // Pressed and released with a frame between them, so that the press is seen once and pauses
  // without resuming again.
  inputOf(world).pressKey(Key::Escape);
  frames(1);
  inputOf(world).releaseKey(Key::Escape);
  frames(1);
  EXPECT_TRUE(read(*manager, "Paused").asBool());
  EXPECT_EQ(world.timeScale(), 0);
}

TEST_F(Mission, TheAmmoLabelShowsClipSlashReserveOfTheWeaponInHand) {
  mission({{1, false}});
  frames(1);
  WeaponUnit& pistol = *rig.inventory->current();
  pistol.bulletsLeft = 7;
  pistol.ammo = 42;
  frames(1);
  EXPECT_EQ(manager->bulletTxt->text, "7/42");
}

// Scenes with nothing in them, so that loads can be made and watched.
class EmptyScenes : public SceneSource {
 public:
  // The value is a placeholder: build ignores it, and each index gives an equally empty scene.
  std::shared_ptr<const void> prepare(int) override { return std::make_shared<int>(0); }
  void build(const std::shared_ptr<const void>&, World&, Scene&) override {}
};

TEST_F(Mission, NextPlaysTheFollowingMissionWhetherOrNotItIsUnlocked) {
  // Mission 4 is played with only 2 unlocked, so the 5 expected below shows that Next adds one
  // without asking whether that mission is open.
  store.writeInt(SavedProgress::SelectedLevel, 4);
  store.writeInt(SavedProgress::LevelUnlocked, 2);
  world.setSceneSource(std::make_shared<EmptyScenes>());
  // Makes scene 1 the active one before the missions are built in it. Next is then expected to end
  // in scene 1 again.
  world.loadSceneNow(1);
  mission(std::vector<MissionSpec>(6, {0, true}));
  runFor(3.1);
  ASSERT_TRUE(won());
  // Stopped by hand, so that the check at the end can tell whether Next starts time again.
  world.setTimeScale(0);
  manager->NextBtnFun();
  frames(1);
  EXPECT_EQ(store.readInt(SavedProgress::SelectedLevel), 5);
  EXPECT_EQ(world.activeSceneIndex(), 1);
  EXPECT_EQ(world.timeScale(), 0) << "the kit's player sets it back";
}

TEST_F(Mission, HomeLoadsTheMenu) {
  world.setSceneSource(std::make_shared<EmptyScenes>());
  // Starts in scene 1, so that reaching 0 below proves a load took place.
  world.loadSceneNow(1);
  mission({{1, false}});
  frames(1);
  resetSdkLog();
  manager->HomeBtnFun();
  frames(1);
  EXPECT_EQ(world.activeSceneIndex(), 0);
  EXPECT_EQ(sdkCalls("hideBanner"), 1);
}

TEST_F(Mission, RateOpensTheStorePageOfThisApplication) {
  mission({{1, false}});
  frames(1);
  manager->RateUs();
  ASSERT_EQ(world.services().openedUrls.size(), 1u);
  EXPECT_EQ(world.services().openedUrls.at(0), StorePage::url());
  // rfind with position 0 can match only at the very start, so this checks the prefix and leaves
  // the application id open.
  EXPECT_EQ(StorePage::url().rfind(
                "https://" + std::string(StorePage::storeHost()) + "/store/apps/details?id=", 0),
            0u);
}

// Uses the form of url that takes host and id, so no world is needed. An unencoded & would begin a
// new parameter and a # would end the query, cutting the id short. Letters and dots stay as they
// are, and a character outside ASCII is encoded byte by byte, so the two bytes of the last id
// become %C3%A9.
TEST(StorePageAddress, EncodesTheApplicationIdInTheQuery) {
  const struct {
    const char* id;
    const char* url;
  } cases[] = {
      {"com.example.game", "https://store.test/store/apps/details?id=com.example.game"},
      {"a&b=c d", "https://store.test/store/apps/details?id=a%26b%3Dc%20d"},
      {"x#y/z?", "https://store.test/store/apps/details?id=x%23y%2Fz%3F"},
      {"\xC3\xA9", "https://store.test/store/apps/details?id=%C3%A9"},
  };
  for (const auto& c : cases) EXPECT_EQ(StorePage::url("store.test", c.id), c.url) << c.id;
}

}  // namespace
}  // namespace outpost
