// A mission scene built in code: the kit's player with a loadout, the panel list, the labels
// and a LevelManager over missions the test describes; preferences in memory.
#pragma once

#include <string>
#include <vector>

#include "kit/KitScene.h"
#include "localization/Localization.h"
#include "modes/BulletShop.h"
#include "modes/LevelManager.h"
#include "modes/SavedProgress.h"
#include "modes/WeaponSystemControll.h"
#include "platform/engine/audio/SoundEmitter.h"
#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponUnit.h"

namespace outpost::testing {

struct MissionSpec {
  // How many kills the mission asks for; no enemy objects are created for them.
  int enemies = 0;
  bool objectiveDone = false;
};

class MissionFixture : public KitFixture {
 protected:
  MissionFixture() : store(PreferenceStore::openInMemory()) {
    // The world gets the address of the store, so what a test writes later is seen by the game
    // code, and what the game saves can be read back by the test.
    world.setPreferences(&store);
    InputSystem::install(world);
    // Process-wide statics: each test is a fresh run of the application.
    LevelManager::m_instance.reset();
    LevelManager::counting = 0;
    BulletShop::m_instance.reset();
    WeaponSystemControll::instance.reset();
    Localization::reset();
  }

  Text& label(const std::string& name, SceneObject* parent = nullptr) {
    return *world.createObject(name, parent).addComponent<Text>();
  }

  // The player with three more guns after the rig's four weapons (list positions 4, 5, 6), a
  // loadout naming positions 0, 1, 4, 5, 6 as shop guns 0 to 4.
  void buildPlayer() {
    // A new rig replaces the old one in the member, so a test that calls this again works with the
    // latest player.
    rig = PlayerRig::build(world, {0, 0, 0});
    for (const char* name : {"Gun2", "Gun3", "Gun4"}) {
      SceneObject& o = world.createObject(name, rig.weapons);
      // Inactive before the component is added, so the spare gun is in the list without being in
      // the player's hands.
      o.setActive(false);
      o.addComponent<WeaponUnit>();
      // The inventory took its list from its children when the rig woke, before these.
      rig.inventory->weaponOrder.emplace_back(&o);
    }
    loadout = rig.weapons->addComponent<WeaponSystemControll>();
    loadout->WeaponScript = rig.inventory;
    // The index is the shop gun number and the value the list position, so gun 3 is at position 5.
    // Positions 2 and 3 are not shop guns.
    loadout->GunsIndexs = {0, 1, 4, 5, 6};
  }

  // Builds the player itself, so a test calls this alone, after it has written the preferences the
  // manager reads at start. At least one frame must run before the results can be checked.
  LevelManager& mission(std::vector<MissionSpec> specs) {
    buildPlayer();
    SceneObject& hud = world.createObject("HUD");
    std::vector<Ref<SceneObject>> panels;
    for (int i = 0; i < LevelManager::kPanelCount; ++i) {
      SceneObject& p = world.createObject("Panel" + std::to_string(i), &hud);
      // Panels 3 and 5 get a sound each, for the two warning sounds. Together with 6 they are on
      // from the beginning, which is the arrangement during play.
      if (i == 3 || i == 5) p.addComponent<SoundEmitter>()->clip = "synth:beep";
      p.setActive(i == 3 || i == 5 || i == 6);
      panels.push_back(&p);
    }
    SceneObject& managerObject = world.createObject("LevelManager");
    // The manager stays inactive while its references and missions are filled in, so it cannot
    // wake half wired. Switching the object on has to remain the last step.
    managerObject.setActive(false);
    manager = managerObject.addComponent<LevelManager>();
    manager->LevelPanels = panels;
    manager->bulletTxt = &label("Ammo", &hud);
    manager->TimerText = &label("Timer", &hud);
    manager->TotalTime = &label("TotalTime", &hud);
    manager->TotalCash = &label("TotalCash", &hud);
    manager->Killed = &label("Killed", &hud);
    manager->Killed2 = &label("Killed2", &hud);
    manager->MissionText = &label("MissionText", &hud);
    manager->MissionStatement = &world.createObject("Briefing", &hud);
    SceneObject& health = world.createObject("Health", &hud);
    Slider* slider = health.addComponent<Slider>();
    // The maximum equals the player's full hit points, so the slider shows them directly: 70 after
    // 30 damage.
    slider->setMaxValue(100);
    manager->Health = slider;
    manager->play = rig.vitals;
    manager->Player = rig.player;
    SceneObject& logic = world.createObject("Logic");
    logic.setActive(false);
    manager->Logic = &logic;
    SceneObject& revive = world.createObject("Revive", &hud);
    revive.setActive(false);
    manager->RevivePanel = &revive;
    for (std::size_t i = 0; i < specs.size(); ++i) {
      SceneObject& root = world.createObject("Mission" + std::to_string(i));
      root.setActive(false);
      SceneObject& start = world.createObject("Start", &root);
      start.node().setPosition({float(i) * 10, 0, 5});
      Level level;
      level.No_of_Enemies = specs[i].enemies;
      level.Objective_Completed = specs[i].objectiveDone;
      level.Level_Object = &root;
      level.Player_Postion = &start.node();
      // push_back stores a copy, so later changes have to go through the manager's list, as
      // current() does.
      manager->m_levels.push_back(level);
      // The key has no entry in a table, and a missing key reads as itself, so tests can compare
      // the label with it.
      manager->Missions.push_back("mission.briefing." + std::to_string(i));
    }
    managerObject.setActive(true);
    return *manager;
  }

  // Follows the manager's own choice rather than the stored number, which can differ: with two
  // missions and 2 stored, this is mission 1. An index outside the list throws.
  Level& current() {
    return manager->m_levels.at(std::size_t(LevelManager::m_CurrentSelectedLevel));
  }
  bool shown(int panel) { return manager->LevelPanels.at(std::size_t(panel))->activeSelf(); }
  // Lists the active panels in rising order, so a test can compare it with a literal such as {2,
  // 4}.
  std::vector<int> arrangement() {
    std::vector<int> on;
    for (int i = 0; i < LevelManager::kPanelCount; ++i)
      if (shown(i)) on.push_back(i);
    return on;
  }
  // Finds a field by name through the type information, which also reaches fields that tests
  // cannot name directly. A misspelt name throws instead of giving an empty value.
  Value read(const Component& c, const std::string& field) {
    const FieldInfo* f = c.typeInfo().field(field);
    if (!f) throw std::runtime_error("no field " + field);
    // The getter wants a non-const pointer; the component is only read.
    return f->get(const_cast<Component*>(&c));
  }
  // Reports kills straight to the manager. All n come between two frames, so it sees just the
  // final count.
  void kill(int n = 1) {
    for (int i = 0; i < n; ++i) manager->EnemyKilled();
  }
  // Reading the log empties it, and the lines are thrown away here.
  void resetSdkLog() { logLines(); }
  int sdkCalls(const std::string& request) { return countLog(LogLevel::Info, request); }

  PreferenceStore store;
  PlayerRig rig;
  WeaponSystemControll* loadout = nullptr;
  LevelManager* manager = nullptr;
};

}  // namespace outpost::testing
