// Small kit scenes built in code: a physics world with a floor, the player rig, soldiers with
// a stand-in brain, and a recorder of the game hooks the kit calls.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/kit/AgentRoster.h"
#include "platform/kit/AgentWeapon.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/KitHooks.h"
#include "platform/kit/KitSounds.h"
#include "platform/kit/PlayerRig.h"
#include "platform/kit/SoldierContract.h"
#include "support/EngineFixture.h"

namespace outpost {

// The game's soldier brain, reduced to what tests watch: its spawn routine and commands.
class TestSoldier : public SoldierContract {
 public:
  int spawnRoutinesStarted = 0;
  int commands = 0;
  std::vector<std::string> voice;
  bool voiceStopped = false;

  Routine SpawnNPC() {
    ++spawnRoutinesStarted;
    co_return;
  }
  void CommandNPC() override { ++commands; }
  void playVoice(const std::string& clip) override { voice.push_back(clip); }
  void stopVoice() override { voiceStopped = true; }
  static void describe(TypeBuilder<TestSoldier>& t) {
    t.inherit<SoldierContract>().method("SpawnNPC", &TestSoldier::SpawnNPC);
  }
};

namespace testing {

// A component that does nothing: an owner for hooks.
class Nothing : public Component {
 public:
  static void describe(TypeBuilder<Nothing>&) {}
};

class KitFixture : public EngineFixture {
 protected:
  KitFixture() : physics(PhysicsSystem::install(world)) {
    box("Floor", {0, -0.5f, 0}, {200, 1, 200});
    world.createObject(AgentRoster::kObjectName).addComponent<AgentRoster>();
  }

  BoxCollider& box(const std::string& name, Vec3 at, Vec3 size) {
    SceneObject& o = world.createObject(name);
    o.node().setPosition(at);
    auto* c = o.addComponent<BoxCollider>();
    c->setSize(size);
    return *c;
  }
  // A soldier standing at `feet`, registered with the roster, as its brain does at start.
  TestSoldier& soldier(Vec3 feet, int faction = 2, const std::string& name = "Soldier") {
    SceneObject& o = world.createObject(name);
    o.node().setPosition(feet);
    auto* body = o.addComponent<CapsuleCollider>();
    body->isStatic = false;
    body->setRadius(0.35f);
    body->center = {0, 0.9f, 0};
    body->rebuild();
    o.addComponent<CharacterHealth>();
    auto* ai = o.addComponent<TestSoldier>();
    ai->factionNum = faction;
    ai->eyeHeight = 1.6f;
    o.addComponent<AgentWeapon>();
    roster().add(*ai);
    return *ai;
  }
  AgentRoster& roster() {
    return *world.findByName(AgentRoster::kObjectName)->getComponent<AgentRoster>();
  }
  PlayerRig player(Vec3 feet = {}) {
    PlayerRig rig = PlayerRig::build(world, feet);
    frames(1);
    return rig;
  }
  // Records the order in which the game's hooks are called.
  void recordHooks() {
    KitHooks& hooks = KitHooks::of(world);
    // Registered out of order: the order number, not registration, decides.
    hooks.add(
        KitHooks::Hook::PlayerDeath, [this] { calls.push_back("survival"); }, 1);
    hooks.add(
        KitHooks::Hook::PlayerDeath, [this] { calls.push_back("mission"); }, 0);
    hooks.add(KitHooks::Hook::ObjectiveCompleted, [this] { calls.push_back("objective"); });
  }
  const std::deque<std::string>& sounds() { return KitSounds::of(world).recent(); }

  PhysicsSystem& physics;
  std::vector<std::string> calls;
};

}  // namespace testing
}  // namespace outpost
