/*
 * Tests how the player comes back to life after a rewarded video, whether the answer comes from
 * the host or as an advert network event posted by name. ReviveAd runs on the survival scene built
 * in code with a host that is answered by hand; MissionReviveAd runs on a mission with a host that
 * answers by itself. A test usually lets the player die, triggers a reward and then looks at
 * health, panels and time scale. The rule under test throughout is that a reward revives only
 * while an offer is open.
 */
#include "sdk/AplovinAd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "modes/MissionFixture.h"
#include "modes/SavedProgress.h"
#include "modes/SurvivalScene.h"
#include "modes/WeaponSystemControll.h"
#include "platform/engine/ui/Button.h"
#include "platform/host/SimulatedHostSystem.h"

namespace outpost {
namespace {

// The host is installed in manual mode, so no video is answered unless a test calls the revive
// itself or changes the settings.
class ReviveAd : public testing::SurvivalScene {
 protected:
  void SetUp() override {
    // Process-wide registrations: each test is a fresh run of the game.
    LevelManager::m_instance.reset();
    WeaponSystemControll::instance.reset();
    host = SimulatedHostSystem::install(world, {.manual = true});
    frames(1);
  }
  // Dies once with the offer still open: the revive panel is up and game time stopped.
  void dieWithOffer() {
    rig.vitals->ApplyDamage(1000);
    frames(1);
    ASSERT_TRUE(revivePanel->activeSelf());
    ASSERT_EQ(world.timeScale(), 0);
  }
  // All three parts must hold together: full health, the offer closed and time running again.
  bool revived() {
    return rig.vitals->hitPoints() == 100 && !revivePanel->activeSelf() && world.timeScale() == 1;
  }
  std::vector<std::string> toasts() {
    std::vector<std::string> out;
    for (const auto& t : host->toasts()) out.push_back(t.text);
    return out;
  }
  std::shared_ptr<SimulatedHost> host;
};

// Each row gives an event, the preloading flag before it and what must follow. Names are matched
// whole and with their case: "REWARD", "REWARDAPPROVED2" and "rewardapproved" revive nobody, and
// "REWARD LOADED" leaves the preloading flag set.
TEST_F(ReviveAd, AppLovinEventsReviveAndToastAsTheTableSays) {
  struct Case {
    std::string event;
    bool preloading;
    bool revives;
    std::vector<std::string> toasts;
    bool preloadingAfter;
  };
  const std::string first = "onAppLovinEventReceived fun";
  const std::vector<Case> cases = {
      {"REWARDAPPROVED", false, true, {first, "RewardAproved"}, false},
      {"REWARDAPPROVEDINFO", false, true, {first, "REWARDAPPROVEDINFO"}, false},
      {"REWARD", false, false, {first}, false},
      {"REWARDAPPROVED2", false, false, {first}, false},
      {"rewardapproved", false, false, {first}, false},
      {"LOADED", false, false, {first}, false},
      {"LOADED", true, false, {first, "LOADFAILED + LOADED"}, false},
      {"LOADFAILED", true, false, {first, "LOADFAILED + LOADED"}, false},
      {"REWARD LOADED", true, false, {first}, true},
      {"CLICKED", true, false, {first}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event + (c.preloading ? " while preloading" : ""));
    // The state of an open offer is set up by hand for each row, without a death. Health of 40 and
    // time scale 0 ensure that revived() cannot be true left over from the row before.
    rig.vitals->setHitPoints(40);
    revivePanel->setActive(true);
    world.setTimeScale(0);
    ad->IsPreloadingRewardedVideo = c.preloading;
    // The host keeps every toast since the start, so this count marks where the toasts of the
    // current row begin.
    const std::size_t shown = host->toasts().size();

    world.post("Manager", "onAppLovinEventReceived", c.event);
    frames(1);
    EXPECT_EQ(revived(), c.revives);
    EXPECT_EQ(ad->IsPreloadingRewardedVideo, c.preloadingAfter);
    const auto all = toasts();
    EXPECT_EQ(std::vector<std::string>(all.begin() + long(shown), all.end()), c.toasts);
  }
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

TEST_F(ReviveAd, WithoutAnActivityOnlyTheRevieveHappens) {
  // With no activity there is nowhere to show a toast, and the revive must still go through
  // without an error.
  HostActivity::install(world, nullptr);
  dieWithOffer();
  ad->onAppLovinEventReceived("REWARDAPPROVED");
  EXPECT_TRUE(revived());
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

// Panel 5 was hidden by the death and stays hidden after a survival revive. In a mission the
// in-play element does come back, which the mission tests below check.
TEST_F(ReviveAd, SurvivalReviveLeavesTheInPlayElementHidden) {
  dieWithOffer();
  ASSERT_FALSE(entry(5));
  ad->watchVideotoRevive();
  EXPECT_TRUE(revived());
  EXPECT_FALSE(entry(5));
  EXPECT_TRUE(rig.player->activeSelf());
  EXPECT_FALSE(rig.vitals->isDead());
  EXPECT_EQ(countLog(LogLevel::Error), 0) << "no loadout registered is no fault";
}

TEST_F(ReviveAd, AVideoRevivesAndHandsTheGunsOutAgainAndASecondRewardForThatDeathIsIgnored) {
  // The selection is an index into GunsIndexs, where entry 1 is the only rifle. A rifle in hand
  // therefore proves that the selection was followed and not some default.
  store.writeInt(SavedProgress::SelectedGun, 1);
  auto* loadout = rig.weapons->addComponent<WeaponSystemControll>();
  loadout->WeaponScript = rig.inventory;
  loadout->GunsIndexs = {PlayerRig::kPistol, PlayerRig::kRifle, PlayerRig::kPistol,
                         PlayerRig::kPistol, PlayerRig::kPistol};
  runUntil(2);  // the loadout's own hand-out, a second after it started, is over
  ASSERT_EQ(rig.inventory->currentWeapon, PlayerRig::kRifle);
  // Switching to the knife makes a later hand-out visible, since it would bring the rifle back.
  // This has to run before the death: runUntil() waits for game time, which stands still while the
  // offer is open.
  auto knifeInHand = [this] {
    rig.inventory->SwitchWeapon(PlayerRig::kKnife);
    runUntil(world.time().now + 1);
    ASSERT_EQ(rig.inventory->currentWeapon, PlayerRig::kKnife);
  };

  knifeInHand();
  dieWithOffer();
  ad->watchVideotoRevive();
  EXPECT_TRUE(revived());
  runUntil(world.time().now + 1);
  EXPECT_EQ(rig.inventory->currentWeapon, PlayerRig::kRifle) << "the selected gun is back in hand";

  // The advert network's own reward for the same video comes after the revive.
  knifeInHand();
  // Health of 80 shows whether a second revive takes place, since that would raise it to 100.
  rig.vitals->ApplyDamage(20);
  ad->onAppLovinEventReceived("REWARDAPPROVED");
  EXPECT_EQ(rig.vitals->hitPoints(), 80) << "no second revive";
  runUntil(world.time().now + 1);
  EXPECT_EQ(rig.inventory->currentWeapon, PlayerRig::kKnife) << "nor a second hand-out";
  EXPECT_EQ(countLog(LogLevel::Warning, "no revive on offer"), 1);
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

TEST_F(ReviveAd, AnAdvertNeverWatchedLeavesTheOfferUp) {
  dieWithOffer();
  ad->Adbutton();
  // Counted in frames, because game time is stopped and waiting for it would never end.
  frames(200);
  EXPECT_TRUE(revivePanel->activeSelf());
  EXPECT_EQ(world.timeScale(), 0);
}

TEST_F(ReviveAd, TheReviveButtonBringsThePlayerBackThroughTheHost) {
  // Switches the host from manual to answering by itself after half a second.
  host->setSettings({.manual = false, .videoDelay = 0.5});
  SceneObject& button = world.createObject("ReviveButton", revivePanel);
  button.addComponent<Button>()->onClick.add([this] { ad->Adbutton(); });
  // Nine seconds are enough for the first wave to appear, so there are enemies to count before and
  // after the revive.
  runUntil(9);
  ASSERT_FALSE(enemies().empty());
  dieWithOffer();
  const std::size_t before = enemies().size();

  ASSERT_TRUE(button.getComponent<Button>()->press());
  std::vector<std::string> asked;
  frames(1);
  for (const HostRequest& r : host->requests()) asked.push_back(r.method);
  EXPECT_NE(std::find(asked.begin(), asked.end(), "showRewardVideo"), asked.end());
  EXPECT_EQ(world.timeScale(), 0) << "nothing moves until the host answers";
  frames(40);  // the host's answer comes after half a second of real time

  EXPECT_TRUE(revived());
  EXPECT_FALSE(rig.vitals->isDead());
  runUntil(world.time().now + 2);
  EXPECT_GT(manager->Timer, 9);
  EXPECT_GE(enemies().size(), before) << "the waves go on";

  rig.vitals->ApplyDamage(1000);  // a second death ends the run
  frames(1);
  EXPECT_TRUE(entry(1));
  EXPECT_FALSE(revivePanel->activeSelf());
}

// A mission played with the real mission manager and loadout, the revive component beside the
// manager and a revive button wired to it as the scene files wire it; the simulated host
// answers a video after half a second.
class MissionReviveAd : public testing::MissionFixture {
 protected:
  // The host goes in before the mission is built. The revive component sits on the manager's own
  // object, so events posted to that object's name reach it.
  MissionReviveAd() {
    host = SimulatedHostSystem::install(world, {.videoDelay = 0.5});
    mission({{.enemies = 2}});
    ad = manager->object().addComponent<AplovinAd>();
    ad->fpsMainPlayer = rig.player;
    SceneObject& button = world.createObject("Revive", &*manager->RevivePanel);
    reviveButton = button.addComponent<Button>();
    // The listener is bound by method name, so "Adbutton" has to match the name under which the
    // component registers it.
    reviveButton->onClickListeners.listen(*ad, "Adbutton");
    frames(1);
  }
  void die() {
    rig.vitals->ApplyDamage(1000);
    frames(1);
  }
  std::vector<std::string> requested() {
    std::vector<std::string> out;
    for (const HostRequest& r : host->requests()) out.push_back(r.method);
    return out;
  }

  std::shared_ptr<SimulatedHost> host;
  AplovinAd* ad = nullptr;
  Button* reviveButton = nullptr;
};

TEST_F(MissionReviveAd, TheReviveButtonAsksForAVideoAndTheAnswerBringsThePlayerBack) {
  runFor(2);
  die();
  ASSERT_TRUE(manager->RevivePanel->activeSelf());
  ASSERT_FALSE(shown(6));
  ASSERT_EQ(world.timeScale(), 0);
  // Drops whatever was asked for during start-up, so that the list can be compared exactly with
  // the one video request.
  host->clearRequests();

  ASSERT_TRUE(reviveButton->press());
  frames(1);
  EXPECT_EQ(requested(), std::vector<std::string>{"showRewardVideo"});
  EXPECT_EQ(world.timeScale(), 0) << "nothing moves until the host answers";
  // The flag stays set until the player is actually revived, so a video that never ends does not
  // cost the player the offer.
  EXPECT_TRUE(manager->isRevive) << "the offer is used up by the revive, not by asking";
  frames(40);  // the answer comes after half a second of real time

  EXPECT_EQ(rig.vitals->hitPoints(), 100);
  EXPECT_FALSE(rig.vitals->isDead());
  EXPECT_FALSE(manager->RevivePanel->activeSelf());
  // The in-play element, index 6, was hidden while the offer was up and is shown again, next to 3
  // and 5.
  EXPECT_EQ(arrangement(), (std::vector<int>{3, 5, 6}));
  EXPECT_TRUE(rig.player->activeSelf());
  EXPECT_FALSE(manager->isRevive);
  EXPECT_EQ(world.timeScale(), 1);
  const int timer = manager->Timer;
  runFor(2);
  EXPECT_GE(manager->Timer, timer + 2) << "play goes on";

  die();  // the attempt's revive is used: the mission fails at once
  EXPECT_TRUE(shown(1));
  EXPECT_FALSE(manager->RevivePanel->activeSelf());
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

TEST_F(MissionReviveAd, AnAdNetworkRewardRevivesAndUsesUpTheAttemptWithoutALoadout) {
  // With no loadout registered, the revive has to work without handing out guns.
  WeaponSystemControll::instance.reset();
  die();
  world.post(manager->object().name(), "onAppLovinEventReceived", "REWARDAPPROVED");
  frames(1);
  EXPECT_EQ(rig.vitals->hitPoints(), 100);
  EXPECT_FALSE(manager->RevivePanel->activeSelf());
  EXPECT_TRUE(shown(6));
  EXPECT_FALSE(manager->isRevive);
  EXPECT_EQ(world.timeScale(), 1);
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

// Giving up closes the offer for good. Three rewards come in afterwards, two posted events and the
// video's own answer, and each is turned down with one warning, which accounts for the count of 3.
TEST_F(MissionReviveAd, RewardsThatComeAfterTheFailurePanelLeaveItAndTheDeadPlayerAsTheyAre) {
  die();
  ASSERT_TRUE(reviveButton->press());  // a video is on its way...
  manager->LevelFailedFun();           // ...and the player gives up before it ends
  ASSERT_TRUE(shown(1));
  // The panels are noted after the failure, so that any change made by a late reward would show up
  // in the comparison.
  const std::vector<int> failed = arrangement();

  for (const char* event : {"REWARDAPPROVED", "REWARDAPPROVEDINFO"})
    world.post(manager->object().name(), "onAppLovinEventReceived", event);
  frames(40);  // the video's own answer comes too
  EXPECT_EQ(countLog(LogLevel::Info, "观看成功!!!!!"), 1);

  EXPECT_EQ(arrangement(), failed);
  EXPECT_FALSE(manager->RevivePanel->activeSelf());
  EXPECT_TRUE(rig.vitals->isDead());
  EXPECT_EQ(world.timeScale(), 0);
  EXPECT_EQ(countLog(LogLevel::Warning, "no revive on offer"), 3);
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

}  // namespace
}  // namespace outpost
