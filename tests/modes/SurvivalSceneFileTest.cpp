/*
 * Plays the shipped survival scene from its real assets, with the engine systems installed and a
 * simulated host in place of a real one. The fixture loads the scene and keeps pointers to its
 * mode manager and the player's vitals; the tests then run time, press buttons by scene path or
 * screen position, and read panels, texts, saved coins and the log. Those pointers belong to the
 * loaded scene, so load() must run again before they are used after a button has changed scenes.
 * Time scale links many of the checks: the revive offer and the pause menu set it to 0, and
 * resuming play sets it back to 1.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ai/AI.h"
#include "localization/Localization.h"
#include "modes/SavedProgress.h"
#include "modes/SurvivalModeManager.h"
#include "modes/WeaponSystemControll.h"
#include "modes/WheelSpin.h"
#include "platform/engine/audio/AudioWorld.h"
#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/navigation/NavAgent.h"
#include "platform/engine/navigation/NavigationSystem.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/scene/SceneFileSource.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/host/SimulatedHostSystem.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponUnit.h"
#include "support/EngineFixture.h"

namespace outpost {
namespace {

// The middle of the pause button, top right on the 1280 x 720 screen.
constexpr Vec2 kPauseButton{1210, 70};

// The survival scene as it ships, with the engine's systems and a simulated host that answers
// videos; the buttons are clicked as a player would.
class SurvivalSceneFile : public testing::EngineFixture {
 protected:
  // The preferences, assets and systems go in before load(), so the scene's objects find them from
  // their first frame. The store can be handed over here because members are constructed before
  // this body runs.
  SurvivalSceneFile() {
    world.setPreferences(&store);
    world.resources() = Resources(OUTPOST_SOURCE_ASSETS);
    PhysicsSystem::install(world);
    NavigationSystem::install(world);
    AudioWorld::install(world, AudioOutput::Silent);
    InputSystem::install(world);
    host = SimulatedHostSystem::install(world, {.videoDelay = 0.5});
    SceneFileSource::install(world);
    load();
  }
  // A separate void function because GoogleTest's ASSERT macros return without a value, which a
  // constructor does not allow. Calling it again replaces the scene and refreshes both pointers.
  void load() {
    world.loadSceneNow(2);
    manager = world.findFirst<SurvivalModeManager>();
    vitals = world.findFirst<PlayerVitals>();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(vitals, nullptr);
  }
  // A refused click fails with the event system's reason. The extra frame lets the scene act on
  // the click before the caller checks the result. A failed assertion returns from this helper,
  // not from the calling test.
  void click(const std::string& path) {
    UiOutcome outcome = EventSystem::of(world).click(at(path));
    ASSERT_TRUE(outcome) << path << ": " << outcome.reason;
    frames(1);
  }
  // Looks at the parents too: an active button inside a hidden panel counts as not shown.
  bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
  std::string text(const std::string& path) { return at(path).getComponent<Text>()->text; }
  // Lists the living only, so a body still in the scene does not count. The pointers are plain
  // ones and last no longer than the soldiers they point to.
  std::vector<AI*> soldiers() {
    std::vector<AI*> out;
    for (AI* ai : world.findAll<AI>())
      if (!ai->health->isDead()) out.push_back(ai);
    return out;
  }
  // The list is built once, before the first hit, so deaths during the loop do not disturb it.
  void killAll() {
    for (AI* ai : soldiers()) ai->health->Damage(1000);
  }
  // Far more than the 100 hit points of a healthy player, so one hit is enough. The frame lets the
  // death bring up its panel.
  void die() {
    vitals->ApplyDamage(1000);
    frames(1);
  }
  WeaponUnit& weapon(const std::string& name) {
    return *at("PlayerRig/ViewPivot/MainCamera/Weapons/" + name).getComponent<WeaponUnit>();
  }

  PreferenceStore store = PreferenceStore::openInMemory();
  std::shared_ptr<SimulatedHost> host;
  SurvivalModeManager* manager = nullptr;
  PlayerVitals* vitals = nullptr;
};

TEST_F(SurvivalSceneFile, TheVehicleDrivesTheLoopWithThePlayerOnItsDeckAndSoldiersGiveChase) {
  const Vec3 start = at("Car").node().position();
  runFor(12);
  EXPECT_GT(distance(at("Car").node().position(), start), 5);
  for (const char* wheel : {"Car/WheelFL", "Car/WheelBR"})
    EXPECT_GT(at(wheel).getComponent<WheelSpin>()->angle, 0) << wheel << " rolls with the truck";
  SceneObject& player = at("Car/Player");
  EXPECT_EQ(&player, &vitals->object());
  // After 12 seconds of driving the player is still 3 units from the truck's origin, so the seat
  // has moved along with the truck.
  EXPECT_NEAR(distance(player.node().position(), at("Car").node().position()), 3, 0.01);
  EXPECT_FALSE(player.getComponent<PlayerWalker>()->enabled()) << "a seated player cannot walk";
  // The feet rest on the deck, and the player stays within reach of the navigation mesh.
  const float feet = player.node().position().y - 0.9f;
  EXPECT_NEAR(feet, at("Car/Deck").node().position().y + 0.1f, 0.02);
  EXPECT_LT(player.node().position().y, 2);

  const std::vector<AI*> chasing = soldiers();
  // Fatal, because the chase check below relies on this wave. The start positions are copied now,
  // to measure each soldier's distance after another 20 seconds.
  ASSERT_EQ(chasing.size(), 3u) << "the first wave";
  std::vector<Vec3> spawnedAt;
  for (AI* ai : chasing) {
    EXPECT_FALSE(ai->standWatch);
    EXPECT_TRUE(ai->followPlayer);
    EXPECT_TRUE(ai->agent->isOnNavMesh());
    spawnedAt.push_back(ai->startPosition);
  }
  runFor(20);
  for (std::size_t i = 0; i < chasing.size(); ++i)
    EXPECT_GT(distance(chasing[i]->node().position(), spawnedAt[i]), 10) << "they follow";
  EXPECT_LT(vitals->hitPoints(), 100) << "and they shoot";
  EXPECT_EQ(countLog(LogLevel::Error), 0);
  EXPECT_EQ(countLog(LogLevel::Warning), 0);
}

TEST_F(SurvivalSceneFile, ADeathIsRevivedThroughTheHostAndTheSecondEndsTheRun) {
  runFor(9);
  killAll();
  const int kills = manager->TotalKilled;
  // The later coin checks build on this count: 10 coins a kill makes 30 for the wave of three.
  ASSERT_EQ(kills, 3);
  die();
  ASSERT_TRUE(shown("HUD/RevivePanel"));
  EXPECT_FALSE(shown("HUD/InPlay"));
  EXPECT_EQ(world.timeScale(), 0);

  // The offer covers the screen: a tap on the pause button reaches the offer, not the button.
  (void)EventSystem::of(world).tap(kPauseButton);
  EXPECT_FALSE(shown("HUD/PauseMenu"));

  click("HUD/RevivePanel/Card/Revive");
  EXPECT_EQ(world.timeScale(), 0) << "nothing moves until the host answers";
  // One second outlasts the host's 0.5 second video delay. Time scale is still 0 here, so the
  // answer must not wait on scaled game time.
  runFor(1);
  EXPECT_EQ(vitals->hitPoints(), 100);
  EXPECT_FALSE(shown("HUD/RevivePanel"));
  EXPECT_TRUE(shown("HUD/PlayPanel"));
  EXPECT_EQ(world.timeScale(), 1);

  // The revive is good for one death: this one skips the offer and goes straight to the game over
  // panel, where the coins are paid out.
  die();
  EXPECT_TRUE(shown("HUD/GameOver"));
  EXPECT_FALSE(shown("HUD/RevivePanel"));
  EXPECT_EQ(text("HUD/GameOver/TotalCash"), std::to_string(10 * kills));
  EXPECT_EQ(store.readInt(SavedProgress::TotalCash), 10 * kills);
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

TEST_F(SurvivalSceneFile, GivingUpTheOfferEndsTheRunAtOnce) {
  runFor(9);
  killAll();
  die();
  click("HUD/RevivePanel/Card/GiveUp");
  EXPECT_TRUE(shown("HUD/GameOver"));
  EXPECT_TRUE(shown("HUD/Backdrop"));
  EXPECT_FALSE(shown("HUD/RevivePanel"));
  EXPECT_EQ(text("HUD/GameOver/TotalCash"), "30");
  EXPECT_EQ(store.readInt(SavedProgress::TotalCash), 30);
}

TEST_F(SurvivalSceneFile, PauseAndResumeButtonsStopAndRestartPlay) {
  runFor(2);
  // Tapped by screen position rather than by path, so this also shows that nothing else on the HUD
  // takes the touch there.
  ASSERT_TRUE(EventSystem::of(world).tap(kPauseButton));  // where a thumb finds it
  frames(1);
  EXPECT_TRUE(shown("HUD/PauseMenu"));
  EXPECT_TRUE(shown("HUD/Backdrop"));
  EXPECT_FALSE(shown("HUD/InPlay"));
  EXPECT_EQ(world.timeScale(), 0);
  // With time scale at 0 the mission timer has to hold this value through three more seconds of
  // running.
  const int timer = manager->Timer;
  runFor(3);
  EXPECT_EQ(manager->Timer, timer);
  click("HUD/PauseMenu/Resume");
  EXPECT_FALSE(shown("HUD/PauseMenu"));
  EXPECT_TRUE(shown("HUD/PlayPanel"));
  EXPECT_TRUE(shown("HUD/InPlay"));
  EXPECT_EQ(world.timeScale(), 1);
}

TEST_F(SurvivalSceneFile, EachWayOutOfAPanelLoadsItsScene) {
  // These three run inside the loop below and reach the manager through the fixture at call time,
  // so they act on the scene just loaded, not on the one present when they were made.
  const std::function<void()> pause = [this] { click("HUD/PlayPanel/Pause"); };
  const std::function<void()> gameOver = [this] {
    die();
    click("HUD/RevivePanel/Card/GiveUp");
  };
  const std::function<void()> complete = [this] { manager->LevelCompletedFun(); };
  struct Case {
    std::function<void()> showPanel;
    std::string button;
    int scene;
    int selectedLevel;
  };
  const std::vector<Case> cases = {
      {pause, "HUD/PauseMenu/Reload", 2, 0},   {pause, "HUD/PauseMenu/Home", 0, 0},
      {gameOver, "HUD/GameOver/Reload", 2, 0}, {gameOver, "HUD/GameOver/Home", 0, 0},
      {complete, "HUD/Complete/Next", 2, 1},   {complete, "HUD/Complete/Home", 0, 0},
  };
  // Each case resets the saved level and reloads, as the previous click has left its scene. Only
  // Next moves the level on, from 0 to 1; the other buttons leave it at 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    store.writeInt(SavedProgress::SelectedLevel, 0);
    load();
    frames(2);
    c.showPanel();
    ASSERT_TRUE(shown(c.button));
    // The scene index cannot prove a reload, as it is 2 both before and after. This reference
    // turns false once the old manager is destroyed, which can be tested without touching the
    // stale pointer.
    const Ref<SurvivalModeManager> before(manager);
    click(c.button);
    EXPECT_EQ(world.activeSceneIndex(), c.scene);
    EXPECT_FALSE(before) << "the scene was loaded afresh";
    EXPECT_EQ(store.readInt(SavedProgress::SelectedLevel), c.selectedLevel);
  }
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

TEST_F(SurvivalSceneFile, TheHudFollowsThePlayerAndTheAmmoShopSellsARefillWithGrenades) {
  // Enough for exactly two purchases at 200: the pistol refill brings it to 200 and buying
  // grenades to 0.
  store.writeInt(SavedProgress::TotalCash, 400);
  runFor(1.5);  // the loadout has put the selected gun, the pistol, in hand
  EXPECT_EQ(text("HUD/PlayPanel/Ammo"), "12/48");
  EXPECT_EQ(text("HUD/PlayPanel/Coins/Amount"), "400");
  EXPECT_EQ(text("HUD/PlayPanel/Grenade/Count"), "3");
  EXPECT_FALSE(shown("HUD/PlayPanel/Refill"));
  EXPECT_FALSE(shown("HUD/PlayPanel/Grenade/Buy"));
  vitals->ApplyDamage(30);
  frames(1);
  EXPECT_EQ(at("HUD/PlayPanel/Health").getComponent<Slider>()->value(), 70);

  WeaponUnit& pistol = weapon("Pistol");
  // Reserve and clip both have to be empty before the refill is offered.
  pistol.ammo = 0;
  pistol.bulletsLeft = 0;
  frames(1);
  EXPECT_EQ(text("HUD/PlayPanel/Ammo"), "0/0");
  ASSERT_TRUE(shown("HUD/PlayPanel/Refill")) << "the gun in hand is empty";
  click("HUD/PlayPanel/Refill");
  EXPECT_EQ(text("HUD/PlayPanel/Ammo"), "12/48");
  EXPECT_EQ(text("HUD/PlayPanel/Coins/Amount"), "200");
  EXPECT_FALSE(shown("HUD/PlayPanel/Refill"));
  EXPECT_TRUE(shown("HUD/PlayPanel/Coins/Spent"));

  click("HUD/PlayPanel/Grenade");  // thrown without putting the pistol away
  runFor(0.5);
  EXPECT_EQ(weapon("Grenades").ammo, 2);
  EXPECT_EQ(text("HUD/PlayPanel/Grenade/Count"), "2");
  // Set by hand to reach the empty state without throwing the remaining two.
  weapon("Grenades").ammo = 0;
  frames(1);
  EXPECT_EQ(text("HUD/PlayPanel/Grenade/Count"), Localization::Get("购买"));
  ASSERT_TRUE(shown("HUD/PlayPanel/Grenade/Buy"));
  // Buying goes for the same 200 coins and sets the count back to 3.
  click("HUD/PlayPanel/Grenade/Buy");
  EXPECT_EQ(weapon("Grenades").ammo, 3);
  EXPECT_EQ(store.readInt(SavedProgress::TotalCash), 0);
  EXPECT_FALSE(shown("HUD/PlayPanel/Grenade/Buy"));
  EXPECT_EQ(countLog(LogLevel::Error), 0);
  EXPECT_EQ(countLog(LogLevel::Warning), 0) << "every sound of the throw could be made";
}

TEST_F(SurvivalSceneFile, ASoldierThatFallsOffTheArenaCountsAsAKillAndIsRemoved) {
  runFor(9);
  ASSERT_FALSE(soldiers().empty());
  AI& faller = *soldiers().front();
  // Taken while the soldier exists, because the plain reference must not be used once the fall has
  // removed it. The counters are read beforehand too, so the checks measure the change this one
  // soldier makes.
  const Ref<SceneObject> body(&faller.object());
  const int kills = manager->TotalKilled, out = manager->spawnedEemies;
  faller.agent->setEnabled(false);  // off the navigation mesh, nothing holds it up
  faller.node().setPosition({0, -10, 0});
  frames(2);
  EXPECT_FALSE(body);
  EXPECT_EQ(manager->TotalKilled, kills + 1);
  EXPECT_EQ(manager->spawnedEemies, out - 1);
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

}  // namespace
}  // namespace outpost
