// A survival scene built in code: the manager with its revive component, six panels and the
// revive offer, labels, the player rig on a vehicle, six spawn points and an enemy template.
#pragma once

#include <string>
#include <vector>

#include "modes/SurvivalModeManager.h"
#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/PlayerRig.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/SoldierContract.h"
#include "sdk/AplovinAd.h"
#include "support/EngineFixture.h"

namespace outpost::testing {

// Tests derive from this and find the scene wired when their body starts. The raw pointers refer
// to objects that live in the world, so one must not be used after its object has been destroyed.
class SurvivalScene : public EngineFixture {
 protected:
  // `waves` becomes the manager's list of wave sizes. The in-memory store is handed to the world
  // before the first object is made, so whatever a component reads or writes stays inside the one
  // test.
  explicit SurvivalScene(std::vector<int> waves = {3, 5, 2}) {
    world.setPreferences(&store);
    PhysicsSystem::install(world);
    SceneObject& floor = world.createObject("Floor");
    // The box is one unit high and centred at y = -0.5, which puts its top face at y = 0, the
    // height at which the rig and the car are placed.
    floor.node().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>()->setSize({200, 1, 200});

    SceneObject& managerObject = world.createObject("Manager");
    manager = managerObject.addComponent<SurvivalModeManager>();
    ad = managerObject.addComponent<AplovinAd>();

    SceneObject& hud = world.createObject("HUD");
    // The order of creation is the panel index that entry() reads. Panels 3 and 5 start shown, and
    // 0, 1, 2 and 4 start hidden.
    for (int i = 0; i < 6; ++i) {
      SceneObject& panel = world.createObject("Panel" + std::to_string(i), &hud);
      panel.setActive(i == 3 || i == 5);
      manager->LevelPanels.emplace_back(&panel);
    }
    revivePanel = &world.createObject("RevivePanel", &hud);
    revivePanel->setActive(false);
    manager->RevivePanel = revivePanel;
    manager->Killed = label("Killed");
    manager->TotalCash = label("TotalCash");
    manager->TimerText = label("TimerText");
    manager->TotalTime = label("TotalTime");
    manager->Health = world.createObject("Health", &hud).addComponent<Slider>();
    manager->Health->setMaxValue(100);

    rig = PlayerRig::build(world, {0, 0, 0});
    car = &world.createObject("Car");
    car->node().setPosition({0, 0, 20});
    manager->Player = rig.player;
    manager->Car = car;
    manager->play = rig.vitals;
    ad->fpsMainPlayer = rig.player;

    for (int i = 0; i < 6; ++i) {
      SceneObject& point = world.createObject("Spawn" + std::to_string(i));
      // The points stand in a row at x = 0, 10, 20, 30, 40 and 50, all at z = 40.
      point.node().setPosition({float(10 * i), 0, 40});
      manager->GenerationPoints.emplace_back(&point.node());
    }
    enemyTemplate = &world.createObject("EnemyTemplate");
    enemyTemplate->addComponent<CharacterHealth>();
    SoldierContract* soldier = enemyTemplate->addComponent<SoldierContract>();
    soldier->standWatch = true;
    enemyTemplate->setActive(false);
    manager->TemplatesToGenerate.emplace_back(enemyTemplate);
    manager->WayNumbering = std::move(waves);
  }

  // The parent is looked up by name, so the "HUD" object must exist before the first label is
  // made.
  Text* label(const std::string& name) {
    return world.createObject(name, world.find("HUD")).addComponent<Text>();
  }

  // The enemies the manager made, oldest first, dead ones included.
  std::vector<CharacterHealth*> enemies() {
    // The template carries a CharacterHealth as well, so it is left out by comparing addresses;
    // otherwise each count would be one too high.
    std::vector<CharacterHealth*> out;
    for (CharacterHealth* h : world.findAll<CharacterHealth>(true))
      if (&h->object() != enemyTemplate) out.push_back(h);
    return out;
  }
  std::vector<CharacterHealth*> alive() {
    std::vector<CharacterHealth*> out;
    for (CharacterHealth* h : enemies())
      if (!h->isDead()) out.push_back(h);
    return out;
  }
  // Kills `n` living enemies, oldest first.
  void kill(int n) {
    // The living are listed once, before the first blow, so that index i still means the same
    // enemy after others have died. Asking for more than are alive makes at() throw
    // std::out_of_range.
    auto living = alive();
    for (int i = 0; i < n; ++i) living.at(std::size_t(i))->Damage(1000);
  }
  int adding() { return int(read("adding").asInt()); }
  // Reads a field through the type's registered fields, so the name has to be spelled as it is
  // registered there.
  Value read(const std::string& field) { return manager->typeInfo().field(field)->get(manager); }
  bool entry(int i) { return manager->LevelPanels.at(std::size_t(i))->activeSelf(); }
  // Runs the manager's scheduled work with a frozen clock, by game time, to `t` seconds.
  void runUntil(double t) {
    while (world.time().now + 1e-6 < t) frames(1);
  }

  PreferenceStore store = PreferenceStore::openInMemory();
  SurvivalModeManager* manager = nullptr;
  AplovinAd* ad = nullptr;
  SceneObject* revivePanel = nullptr;
  SceneObject* car = nullptr;
  SceneObject* enemyTemplate = nullptr;
  PlayerRig rig;
};

}  // namespace outpost::testing
