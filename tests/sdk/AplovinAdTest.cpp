#include "sdk/AplovinAd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "modes/SurvivalScene.h"
#include "platform/engine/ui/Button.h"
#include "platform/host/SimulatedHostSystem.h"

namespace outpost {
namespace {

// Stand-ins for the loadout and the mission manager, declared under their game names only in
// builds that do not have them yet: the revive reaches both by name alone.
class LoadoutDouble : public Component {
 public:
  static Ref<LoadoutDouble> instance;
  int allGunsOn = 0;
  void AllGunsOn() { ++allGunsOn; }
  static void describe(TypeBuilder<LoadoutDouble>& t) {
    t.staticField("instance", &LoadoutDouble::instance)
        .method("AllGunsOn", &LoadoutDouble::AllGunsOn);
  }
};
Ref<LoadoutDouble> LoadoutDouble::instance;

class MissionManagerDouble : public Component {
 public:
  static Ref<MissionManagerDouble> m_instance;
  std::vector<Ref<SceneObject>> LevelPanels;
  Ref<PlayerVitals> play;
  Ref<SceneObject> RevivePanel;
  bool isRevive = true;
  static void describe(TypeBuilder<MissionManagerDouble>& t) {
    t.field("LevelPanels", &MissionManagerDouble::LevelPanels)
        .staticField("m_instance", &MissionManagerDouble::m_instance)
        .field("play", &MissionManagerDouble::play)
        .field("RevivePanel", &MissionManagerDouble::RevivePanel)
        .field("isRevive", &MissionManagerDouble::isRevive);
  }
};
Ref<MissionManagerDouble> MissionManagerDouble::m_instance;

// Declares `T` under `name` unless the real type is in this build; false then.
template <class T>
bool declareDouble(const char* name) {
  if (const TypeInfo* real = TypeRegistry::get().find(name); real && real->type != typeid(T))
    return false;
  return TypeRegistry::declare<T>(name);
}

class ReviveAd : public testing::SurvivalScene {
 protected:
  void SetUp() override {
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
    rig.vitals->setHitPoints(40);
    revivePanel->setActive(true);
    world.setTimeScale(0);
    ad->IsPreloadingRewardedVideo = c.preloading;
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
  HostActivity::install(world, nullptr);
  dieWithOffer();
  ad->onAppLovinEventReceived("REWARDAPPROVED");
  EXPECT_TRUE(revived());
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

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

TEST_F(ReviveAd, AVideoAndARewardEventForOneDeathBothRevive) {
  if (!declareDouble<LoadoutDouble>("WeaponSystemControll"))
    GTEST_SKIP() << "the real loadout is in this build";
  auto* loadout = world.createObject("Loadout").addComponent<LoadoutDouble>();
  LoadoutDouble::instance = loadout;
  dieWithOffer();
  ad->watchVideotoRevive();
  rig.vitals->ApplyDamage(20);
  ad->onAppLovinEventReceived("REWARDAPPROVED");
  EXPECT_TRUE(revived());
  EXPECT_EQ(loadout->allGunsOn, 2);
}

TEST_F(ReviveAd, MissionReviveUsesUpTheAttemptAndShowsTheInPlayPanel) {
  if (!declareDouble<MissionManagerDouble>("LevelManager"))
    GTEST_SKIP() << "the real mission manager is in this build";
  SceneObject& missionObject = world.createObject("Missions");
  auto* missions = missionObject.addComponent<MissionManagerDouble>();
  auto* missionAd = missionObject.addComponent<AplovinAd>();
  for (int i = 0; i < 7; ++i) {
    SceneObject& panel = world.createObject("MissionPanel" + std::to_string(i));
    panel.setActive(false);
    missions->LevelPanels.emplace_back(&panel);
  }
  SceneObject& missionRevive = world.createObject("MissionRevive");
  missions->RevivePanel = &missionRevive;
  missions->play = rig.vitals;
  MissionManagerDouble::m_instance = missions;
  missionAd->fpsMainPlayer = rig.player;
  rig.vitals->setHitPoints(10);
  world.setTimeScale(0);

  missionAd->watchVideotoRevive();
  EXPECT_FALSE(missions->isRevive);
  EXPECT_EQ(rig.vitals->hitPoints(), 100);
  EXPECT_FALSE(missionRevive.activeSelf());
  EXPECT_TRUE(missions->LevelPanels.at(6)->activeSelf());
  EXPECT_EQ(world.timeScale(), 1);
}

TEST_F(ReviveAd, AnAdvertNeverWatchedLeavesTheOfferUp) {
  dieWithOffer();
  ad->Adbutton();
  frames(200);
  EXPECT_TRUE(revivePanel->activeSelf());
  EXPECT_EQ(world.timeScale(), 0);
}

TEST_F(ReviveAd, TheReviveButtonBringsThePlayerBackThroughTheHost) {
  host->setSettings({.manual = false, .videoDelay = 0.5});
  SceneObject& button = world.createObject("ReviveButton", revivePanel);
  button.addComponent<Button>()->onClick.add([this] { ad->Adbutton(); });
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

}  // namespace
}  // namespace outpost
