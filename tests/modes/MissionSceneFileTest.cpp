/*
 * Plays the mission scene from its shipped file and checks that its content and wiring let each
 * mission be finished. The constructor installs the engine systems and resets the static state;
 * play() then stores the mission number, loads scene 1 and picks up the manager and the player's
 * vitals. From there tests act through damage, pickups and clicks on HUD paths, and read panels,
 * labels and the store. A button that loads the scene again leaves those two pointers behind, so
 * they must be looked up anew before further use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "localization/Languages.h"
#include "localization/Localization.h"
#include "modes/BulletShop.h"
#include "modes/LevelManager.h"
#include "modes/SavedProgress.h"
#include "modes/WeaponSystemControll.h"
#include "modes/objectveHealth.h"
#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/navigation/NavigationSystem.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/scene/SceneFileSource.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectLayout.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/host/SimulatedHostSystem.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/ExplosiveObject.h"
#include "platform/kit/HealthPickup.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/WaypointRoute.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponUnit.h"
#include "support/EngineFixture.h"

namespace outpost {
namespace {

// The mission scene as it ships, with a simulated host that answers videos; each test is a fresh
// run of the application.
class MissionSceneFile : public testing::EngineFixture {
 protected:
  static constexpr int kMissions = 20;

  MissionSceneFile() {
    world.setPreferences(&store);
    world.resources() = Resources(OUTPOST_SOURCE_ASSETS);
    PhysicsSystem::install(world);
    // The systems are in place before play() loads the scene, because the scene bakes its navmesh
    // as it loads.
    NavigationSystem::install(world, {});
    InputSystem::install(world);
    // A video is answered after half a second, so a test that asks for one has to let more than
    // that pass before it looks at the result.
    host = SimulatedHostSystem::install(world, {.videoDelay = 0.5});
    SceneFileSource::install(world);
    LevelManager::m_instance.reset();
    LevelManager::counting = 0;
    BulletShop::m_instance.reset();
    WeaponSystemControll::instance.reset();
    Localization::reset();
    Languages::isInitLanguages = false;
  }
  // The scene's Languages loads the table again in the next test only if it is told to.
  ~MissionSceneFile() override {
    Localization::reset();
    Languages::isInitLanguages = false;
  }

  // Returns void because ASSERT leaves the function it stands in and cannot return a value.
  void play(int mission) {
    store.writeInt(SavedProgress::SelectedLevel, mission);
    world.loadSceneNow(1);
    frames(1);  // the scene's components start
    manager = world.findFirst<LevelManager>();
    ASSERT_NE(manager, nullptr);
    vitals = world.findFirst<PlayerVitals>();
    ASSERT_NE(vitals, nullptr);
  }
  // Goes through the event system as a tap would instead of calling the handler, so a button that
  // cannot be used fails the test and gives its reason.
  void click(const std::string& path) {
    UiOutcome outcome = EventSystem::of(world).click(at(path));
    ASSERT_TRUE(outcome.done) << path << ": " << outcome.reason;
  }
  // The manager's count of kills reported in this attempt.
  int kills() { return int(manager->typeInfo().field("enemykilled")->get(manager).asInt()); }
  Level& level(int mission) { return manager->m_levels.at(std::size_t(mission)); }
  std::vector<int> arrangement() {
    std::vector<int> on;
    for (int i = 0; i < LevelManager::kPanelCount; ++i)
      if (manager->LevelPanels.at(std::size_t(i))->activeSelf()) on.push_back(i);
    return on;
  }
  template <class T>
  std::vector<T*> under(const SceneObject& root) {
    std::vector<T*> out;
    // The true includes inactive objects. Without it the missions that are asleep, all but the
    // chosen one, would look empty.
    root.getComponentsInChildren(out, true);
    return out;
  }
  void killEnemiesOf(int mission) {
    // The dead are skipped, so no enemy is hit again after it has fallen.
    for (CharacterHealth* h : under<CharacterHealth>(*level(mission).Level_Object))
      if (!h->isDead()) h->Damage(1000);
  }
  const NavMesh& navmesh() {
    NavigationSystem* nav = NavigationSystem::of(world);
    // Throws rather than using ASSERT, since the function has to return a reference to a mesh.
    if (!nav || !nav->mesh()) throw std::runtime_error("the scene baked no navmesh");
    return *nav->mesh();
  }

  PreferenceStore store = PreferenceStore::openInMemory();
  std::shared_ptr<SimulatedHost> host;
  LevelManager* manager = nullptr;
  PlayerVitals* vitals = nullptr;
};

// The panels that are on during normal play, without pause, offer or result.
const std::vector<int> kPlaying{3, 5, 6};

TEST_F(MissionSceneFile, EveryMissionStartsOnTheNavmeshAndItsKillsAndObjectiveCanBeReached) {
  // One load is enough: the other missions are in the same scene, asleep, and are inspected
  // without being played.
  play(0);
  ASSERT_EQ(manager->m_levels.size(), std::size_t(kMissions));
  ASSERT_EQ(manager->Missions.size(), std::size_t(kMissions));
  const NavMesh& mesh = navmesh();
  int enemiesBefore = 0;
  for (int i = 0; i < kMissions; ++i) {
    SCOPED_TRACE("mission " + std::to_string(i));
    const Level& l = level(i);
    ASSERT_TRUE(l.Level_Object);
    ASSERT_TRUE(l.Player_Postion);
    const SceneObject& root = *l.Level_Object;
    EXPECT_EQ(root.activeSelf(), i == 0) << "only the chosen mission is awake";
    // The start point has to sit below its own mission's root, or it would not belong to that
    // mission's objects.
    EXPECT_TRUE(l.Player_Postion->object().isDescendantOf(root));
    const Vec3 start = l.Player_Postion->position();
    EXPECT_TRUE(mesh.isOnMesh(start, 0.3f)) << "start point";

    // Every enemy counts once, falls where the player can get to, and reports its death.
    const std::vector<CharacterHealth*> enemies = under<CharacterHealth>(root);
    EXPECT_EQ(l.No_of_Enemies, int(enemies.size()));
    // Starting from 0, the bound is 2 for the first mission and then the count of the mission
    // before, so counts may stay level but not drop.
    EXPECT_GE(int(enemies.size()), std::max(enemiesBefore, 2))
        << "no mission is easier than the last";
    enemiesBefore = int(enemies.size());
    for (CharacterHealth* enemy : enemies) {
      const Vec3 feet = enemy->node().position();
      EXPECT_TRUE(mesh.isOnMesh(feet, 0.3f)) << enemy->object().path();
      // Being on the mesh is not enough: a separate island would pass that check and still be out
      // of the player's reach.
      EXPECT_TRUE(mesh.connected(start, feet)) << enemy->object().path();
      const int before = kills();
      // The event is fired directly, without damage, so this tests its wiring to the manager even
      // for enemies that are asleep. The rise by exactly one catches both a missing and a doubled
      // connection.
      enemy->onDeath.fire();
      EXPECT_EQ(kills(), before + 1) << enemy->object().path();
    }
    for (WaypointRoute* route : under<WaypointRoute>(root))
      for (const Ref<Node>& waypoint : route->waypoints) {
        // An empty reference stops the test here, before the next check would read its position.
        ASSERT_TRUE(waypoint);
        EXPECT_TRUE(mesh.connected(start, waypoint->position())) << waypoint->object().path();
      }

    // Pure kill missions start with the objective done; the others hold exactly one objective.
    const auto pickups = under<HealthPickup>(root);
    const auto targets = under<ExplosiveObject>(root);
    // With the objective already done there must be nothing to collect or destroy, and the checks
    // for objectives are skipped.
    if (l.Objective_Completed) {
      EXPECT_TRUE(pickups.empty() && targets.empty());
      continue;
    }
    // Exactly one objective of either kind: with none the mission could not be won, and with two
    // it would be unclear which one counts.
    ASSERT_EQ(pickups.size() + targets.size(), 1u);
    if (!pickups.empty()) {
      EXPECT_TRUE(pickups[0]->removeOnUse);
      const Vec3 kit = pickups[0]->node().position();
      const auto stand = mesh.nearestPoint(kit);
      ASSERT_TRUE(stand.has_value()) << "first aid kit";
      // The height of the kit is used for both points, so only the horizontal gap counts. A kit on
      // a table 1 m high but 0.5 m from walkable ground passes with 0.5.
      EXPECT_LT(distance(Vec3{stand->x, kit.y, stand->z}, kit), 1.2f) << "first aid kit";
      EXPECT_TRUE(mesh.connected(start, *stand)) << "first aid kit";
    } else {
      const ExplosiveObject& target = *targets[0];
      // The tag is what marks an explosive object as the mission's objective.
      EXPECT_EQ(target.object().tag(), ExplosiveObject::kObjectiveTag);
      ASSERT_GT(target.object().childCount(), 0u);
      EXPECT_FALSE(target.object().childAt(0).activeSelf()) << "the wreck waits";
      const auto bars = under<objectveHealth>(root);
      ASSERT_EQ(bars.size(), 1u);
      // The bar has to watch this very target, or it would show the wrong hit points.
      EXPECT_EQ(bars[0]->Script1.get(), &target);
      EXPECT_TRUE(bars[0]->HealthBar && bars[0]->Player);
      // The search reaches further than for the kit, and no distance is checked: the target is
      // shot at, so a connected place near it will do.
      const auto stand = mesh.nearestPoint(target.node().position(), {4, 2, 4});
      ASSERT_TRUE(stand.has_value()) << "objective";
      EXPECT_TRUE(mesh.connected(start, *stand)) << "objective";
    }
  }
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

TEST_F(MissionSceneFile, EveryBriefingIsInBothLanguages) {
  play(0);
  for (const char* language : {"DefaultLanguage", "ChineseSimplified"}) {
    SCOPED_TRACE(language);
    Localization::setLanguage(language);
    // The keys come from the scene itself, so a mission added there is covered without a change
    // here.
    for (const std::string& key : manager->Missions)
      EXPECT_TRUE(Localization::dictionary.contains(key)) << key;
  }
}

TEST_F(MissionSceneFile, MissionZeroIsWonThreeSecondsAfterItsLastEnemyFalls) {
  play(0);
  runFor(1.5);
  EXPECT_EQ(arrangement(), kPlaying);
  const Vec3 start = level(0).Player_Postion->position();
  const Vec3 body = at("PlayerRig/Player").node().position();
  // Both heights are set to 0, so only the horizontal distance from the start point is compared.
  EXPECT_LT(distance(Vec3{body.x, 0, body.z}, Vec3{start.x, 0, start.z}), 0.5f);
  EXPECT_EQ(manager->MissionText->text, Localization::Get(manager->Missions.at(0)));
  EXPECT_TRUE(at("HUD/Briefing").activeSelf());
  // The search returns awake enemies only, so a count equal to mission 0's shows that the other
  // missions are asleep.
  EXPECT_EQ(world.findAll<CharacterHealth>().size(), std::size_t(level(0).No_of_Enemies));

  killEnemiesOf(0);
  // One frame lets the manager write the new count to its label and start the win delay.
  frames(1);
  EXPECT_EQ(level(0).No_of_Enemies, 0);
  EXPECT_EQ(at("HUD/PlayPanel/Killed").getComponent<Text>()->text, "2");
  // The win is bracketed between 2.9 and 3.1 seconds after that frame.
  runFor(2.9);
  EXPECT_FALSE(at("HUD/MissionComplete").activeSelf());
  runFor(0.2);
  EXPECT_EQ(arrangement(), (std::vector<int>{2, 4}));
  EXPECT_EQ(at("HUD/MissionComplete/TotalCash").getComponent<Text>()->text, "200");
  EXPECT_EQ(store.readInt(SavedProgress::TotalCash), 200);
  EXPECT_EQ(store.readInt(SavedProgress::LevelUnlocked), 1);
  EXPECT_FALSE(at("HUD/Briefing").activeSelf());
  EXPECT_EQ(countLog(LogLevel::Error), 0);

  click("HUD/MissionComplete/Next");
  // The click asks for the scene to be loaded again; the frames let that happen and let the new
  // components start.
  frames(2);
  // The old manager went with the previous scene, and level() reads through this pointer.
  manager = world.findFirst<LevelManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(LevelManager::m_CurrentSelectedLevel, 1);
  EXPECT_TRUE(level(1).Level_Object->activeSelf());
  EXPECT_FALSE(level(0).Level_Object->activeSelf());
}

// Mission 3 asks for the first aid kit, mission 4 for the generator.
TEST_F(MissionSceneFile, TheKitAndTheDestroyObjectiveEachCompleteTheirMission) {
  for (int mission : {3, 4}) {
    SCOPED_TRACE("mission " + std::to_string(mission));
    // The second pass loads the scene afresh within the same test, so play() also renews the
    // manager and vitals.
    play(mission);
    runFor(1.5);
    killEnemiesOf(mission);
    // Longer than the win delay, so a win by kills alone would have shown.
    runFor(4);
    EXPECT_FALSE(at("HUD/MissionComplete").activeSelf()) << "kills alone do not win";
    SceneObject& root = *level(mission).Level_Object;
    if (mission == 3) {
      // The player is hurt first, so that the kit has something to heal and is accepted.
      vitals->ApplyDamage(30);
      ASSERT_TRUE(under<HealthPickup>(root).at(0)->PickUp(*vitals));
    } else {
      ExplosiveObject& target = *under<ExplosiveObject>(root).at(0);
      objectveHealth& bar = *under<objectveHealth>(root).at(0);
      // A quarter of the hit points goes: 100 would become 75, and the bar shows 0.75 after the
      // next frame.
      target.ApplyDamage(target.hitPoints / 4);
      frames(1);
      EXPECT_NEAR(bar.HealthBar->fillAmount(), 0.75f, 0.01f);
      // The damage equals what is left, so it brings the target exactly to zero, and the wreck,
      // its first child, is switched on.
      target.ApplyDamage(target.hitPoints);
      EXPECT_TRUE(target.object().childAt(0).activeSelf()) << "the wreck";
    }
    runFor(3.1);
    EXPECT_EQ(arrangement(), (std::vector<int>{2, 4}));
    EXPECT_EQ(countLog(LogLevel::Error), 0);
  }
}

TEST_F(MissionSceneFile, TheHudButtonsPauseReviveAndGiveUp) {
  play(1);
  runFor(1.5);
  click("HUD/PlayPanel/Pause");
  EXPECT_EQ(arrangement(), (std::vector<int>{0, 4}));
  // Pausing stops game time, and resuming sets the scale back to 1.
  EXPECT_EQ(world.timeScale(), 0);
  click("HUD/PauseMenu/Resume");
  EXPECT_EQ(arrangement(), kPlaying);
  EXPECT_EQ(world.timeScale(), 1);

  vitals->ApplyDamage(1000);
  frames(1);
  EXPECT_TRUE(at("HUD/RevivePanel").activeSelf());
  EXPECT_EQ(arrangement(), (std::vector<int>{3, 5}));
  // A tap at a screen position goes to whatever is on top there, whereas click() names its target.
  // That is the way to show that the offer blocks the button below it.
  EventSystem::of(world).tap({1210, 70});  // where the pause button is, under the offer
  EXPECT_EQ(arrangement(), (std::vector<int>{3, 5})) << "the offer covers the pause button";
  click("HUD/RevivePanel/Card/Revive");
  // One second covers the half second of the simulated video, and the revive then restores hit
  // points, panels and time.
  runFor(1);
  EXPECT_EQ(vitals->hitPoints(), 100);
  EXPECT_FALSE(at("HUD/RevivePanel").activeSelf());
  EXPECT_EQ(arrangement(), kPlaying);
  EXPECT_EQ(world.timeScale(), 1);

  // The offer was used in this attempt, so the second death goes straight to the failure panels.
  vitals->ApplyDamage(1000);
  frames(1);
  EXPECT_EQ(arrangement(), (std::vector<int>{1, 4}));
  EXPECT_EQ(countLog(LogLevel::Error), 0);

  // A fresh attempt: giving up at the first death fails it too.
  click("HUD/MissionFailed/Retry");
  frames(2);
  // Both pointers belong to the scene that Retry replaced, so they are fetched again. The new
  // manager has its offer unused, which is why the next death shows it once more.
  manager = world.findFirst<LevelManager>();
  vitals = world.findFirst<PlayerVitals>();
  runFor(1.5);
  vitals->ApplyDamage(1000);
  frames(1);
  ASSERT_TRUE(at("HUD/RevivePanel").activeSelf());
  click("HUD/RevivePanel/Card/GiveUp");
  EXPECT_FALSE(at("HUD/RevivePanel").activeSelf());
  EXPECT_EQ(arrangement(), (std::vector<int>{1, 4}));
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

TEST_F(MissionSceneFile, TheAmmoShopRefillsTheEmptyGunAndSellsGrenades) {
  play(0);
  runFor(2);
  WeaponUnit& gun = *world.findFirst<WeaponInventory>()->current();
  // The expected text is made from the weapon's own fields, so the test holds whatever clip and
  // reserve the scene gives the gun.
  EXPECT_EQ(at("HUD/Combat/Ammo").getComponent<Text>()->text,
            std::to_string(gun.bulletsLeft) + "/" + std::to_string(gun.ammo));
  EXPECT_EQ(at("HUD/Combat/Grenade/Label").getComponent<Text>()->text, "3");
  EXPECT_FALSE(at("HUD/Combat/Refill").activeSelf());

  // Clip and reserve must both be zero before the refill is offered.
  gun.ammo = gun.bulletsLeft = 0;
  store.writeInt(SavedProgress::TotalCash, 250);
  frames(1);
  ASSERT_TRUE(at("HUD/Combat/Refill").activeSelf());
  click("HUD/Combat/Refill");
  EXPECT_EQ(gun.bulletsLeft, gun.bulletsPerClip);
  EXPECT_EQ(gun.ammo, gun.startingAmmo());
  // The refill costs 200, so 250 coins leave 50.
  EXPECT_EQ(store.readInt(SavedProgress::TotalCash), 50);
  // The labels and the refill button are checked after a frame, once the HUD has taken in the new
  // values.
  frames(1);
  EXPECT_FALSE(at("HUD/Combat/Refill").activeSelf());
  EXPECT_EQ(at("HUD/Combat/Coins").getComponent<Text>()->text, "50");

  WeaponUnit& grenades =
      *at("PlayerRig/ViewPivot/MainCamera/Weapons/Grenades").getComponent<WeaponUnit>();
  grenades.ammo = 0;
  frames(1);
  EXPECT_EQ(at("HUD/Combat/Grenade/Label").getComponent<Text>()->text, Localization::Get("购买"));
  ASSERT_TRUE(at("HUD/Combat/BuyGrenades").activeSelf());
  // The refill left 50 coins, so the balance is raised again before the second purchase.
  store.writeInt(SavedProgress::TotalCash, 200);
  click("HUD/Combat/BuyGrenades");
  frames(1);
  EXPECT_EQ(grenades.ammo, 3);
  EXPECT_FALSE(at("HUD/Combat/BuyGrenades").activeSelf());
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

TEST_F(MissionSceneFile, TheSpentCoinsFloatOffAndAreGoneAfterTheirFade) {
  play(0);
  runFor(2);
  WeaponUnit& gun = *world.findFirst<WeaponInventory>()->current();
  gun.ammo = gun.bulletsLeft = 0;
  store.writeInt(SavedProgress::TotalCash, 500);
  frames(1);
  click("HUD/Combat/Refill");
  SceneObject& spent = at("HUD/Combat/CoinsSpent");
  ASSERT_TRUE(spent.activeSelf()) << "-200 shows at once";
  runFor(1);
  EXPECT_TRUE(spent.activeSelf()) << "still fading";
  // That makes 1.6 s in all, so the label has to vanish between 1.0 and 1.6 s after the click.
  runFor(0.6);
  EXPECT_FALSE(spent.activeSelf()) << "gone about 1.5 s after the purchase";
}

TEST_F(MissionSceneFile, TheKnifeInHandShowsNoAmmoCountAndAGunDoes) {
  play(0);
  runFor(2);
  WeaponInventory& inventory = *world.findFirst<WeaponInventory>();
  // A reference to the live label, so the check after the switch reads its new text without
  // another lookup.
  const Text& ammo = *at("HUD/Combat/Ammo").getComponent<Text>();
  EXPECT_NE(ammo.text, "");
  // -1 means no melee weapon was found, and the assertion after the loop stops the test before it
  // is used as a position.
  int knife = -1;
  for (int i = 0; i < inventory.count(); ++i)
    if (inventory.unitAt(i)->meleeWeapon()) knife = i;
  ASSERT_GE(knife, 0);
  inventory.SwitchWeapon(knife);
  // Lowering one weapon and raising the next takes several frames, so the label is read a second
  // later.
  runFor(1);
  EXPECT_EQ(ammo.text, "") << "a knife has nothing to count";
}

TEST_F(MissionSceneFile, TheBriefingLeavesTheObjectiveBarInSightAndFadesBeforeItGoes) {
  play(4);  // a destroy objective, with its bar at the top
  SceneObject& briefing = at("HUD/Briefing");
  ASSERT_TRUE(briefing.activeSelf());
  SceneObject* bar = world.find("Missions/Mission04/ObjectiveHud/Panel");
  ASSERT_NE(bar, nullptr);
  const LayoutRect card = briefing.getComponent<RectLayout>()->screenRect();
  const LayoutRect objective = bar->getComponent<RectLayout>()->screenRect();
  // Screen y grows downwards, so the card is below the bar when its top is at or past the bar's
  // lower edge: a bar ending at 80 allows a card from 80 on.
  EXPECT_GE(card.y, objective.yMax()) << "the briefing sits below the objective bar";
  // The three waits reach about 3.8, 3.95 and 4.15 s. The card is already fading at the first,
  // still active at the second and hidden at the third, since the manager hides it at about four
  // seconds.
  runFor(3.8);
  ASSERT_TRUE(briefing.activeSelf());
  EXPECT_LT(briefing.getComponent<CanvasGroup>()->alpha(), 0.9f) << "fading";
  runFor(0.15);
  EXPECT_TRUE(briefing.activeSelf()) << "up until the manager hides it";
  runFor(0.2);
  EXPECT_FALSE(briefing.activeSelf());
}

}  // namespace
}  // namespace outpost
