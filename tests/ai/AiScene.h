// Small soldier scenes built in code: a floor and walls baked into a navmesh, the player rig
// under a main camera, the roster, and soldiers built as the soldier template lays them out.
#pragma once

#include <string>

#include "ai/AI.h"
#include "ai/SoldierPose.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/navigation/NavAgent.h"
#include "platform/engine/navigation/NavigationSystem.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/render/SceneCamera.h"
#include "platform/kit/AgentRoster.h"
#include "platform/kit/AgentWeapon.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/PlayerRig.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WaypointRoute.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponUnit.h"
#include "support/EngineFixture.h"

namespace outpost::testing {

class AiScene : public EngineFixture {
 protected:
  static constexpr int kSoldierLayer = 13;

  AiScene() : physics(PhysicsSystem::install(world)), nav(NavigationSystem::install(world, {})) {
    box("Floor", {0, -0.5f, 0}, {80, 1, 80});
    world.createObject(AgentRoster::kObjectName).addComponent<AgentRoster>();
  }

  BoxCollider& box(const std::string& name, Vec3 at, Vec3 size) {
    SceneObject& o = world.createObject(name);
    o.node().setPosition(at);
    auto* c = o.addComponent<BoxCollider>();
    c->setSize(size);
    return *c;
  }
  void bake() { ASSERT_TRUE(nav.bake(world)); }

  // The player standing at `feet`, under a main camera that soldiers find it through.
  PlayerRig& player(Vec3 feet = {}) {
    rig = PlayerRig::build(world, feet);
    rig.camera->setTag(SceneCamera::kMainTag);
    rig.camera->addComponent<SceneCamera>();
    return rig;
  }

  // A soldier at `feet` facing `yaw` degrees; `setup` runs before it wakes.
  template <class Setup>
  AI& soldier(Vec3 feet, float yaw, Setup setup, const std::string& name = "Soldier") {
    SceneObject& o = world.createObject(name);
    o.setActive(false);
    o.setLayer(kSoldierLayer);
    o.node().setPosition(feet);
    o.node().setEulerAngles({0, yaw, 0});
    auto* body = o.addComponent<CapsuleCollider>();
    body->isStatic = false;
    body->setRadius(0.35f);
    body->center = {0, 0.9f, 0};
    body->rebuild();
    o.addComponent<NavAgent>();
    o.addComponent<CharacterHealth>();
    o.addComponent<AgentWeapon>()->spread = 0;
    SceneObject& model = world.createObject("Model", &o);
    model.addComponent<SoldierPose>();
    model.addComponent<Animator>()->graph = SoldierPose::kGraph;
    auto* ai = o.addComponent<AI>();
    ai->factionNum = 2;
    ai->eyeHeight = 1.6f;
    ai->objectWithAnims = Ref<Node>(&model.node());
    setup(*ai);
    o.setActive(true);
    return *ai;
  }
  AI& soldier(Vec3 feet, float yaw = 0) {
    return soldier(feet, yaw, [](AI&) {});
  }
  AgentRoster& roster() {
    return *world.findByName(AgentRoster::kObjectName)->getComponent<AgentRoster>();
  }
  int animState(AI& ai) { return ai.animController ? ai.animController->getInt("AnimState") : -1; }
  double now() { return world.time().now; }
  // Runs until `done` holds or `seconds` pass; true when it held.
  template <class Done>
  bool runUntil(double seconds, Done done) {
    for (int i = 0; i < int(seconds / kDt); ++i) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }

  // A guard's whole job against the player standing in the open beyond its shooting range: it
  // sees the player, runs at them, turns and stops within range, fires, and the player is hurt.
  void expectGuardSeesChasesAndShoots(AI& guard, double hurtWithin = 6) {
    const float hitPointsBefore = rig.vitals->hitPoints();
    ASSERT_TRUE(runUntil(3, [&] { return guard.targetVisible; }));
    EXPECT_EQ(guard.target.get(), &rig.player->node());

    // It runs towards the player while the player is beyond shooting range.
    ASSERT_TRUE(runUntil(3, [&] { return animState(guard) == AI::kRun; }));
    ASSERT_TRUE(runUntil(8, [&] { return guard.turning; }));
    EXPECT_LT(distance(guard.node().position(), rig.player->node().position()),
              guard.shootRange + 0.5f);

    // It stops, faces the player and fires; the player loses hit points.
    ASSERT_TRUE(runUntil(hurtWithin, [&] { return rig.vitals->hitPoints() < hitPointsBefore; }));
    EXPECT_GT(guard.attackTime, now());
    const Vec3 stoodAt = guard.node().position();
    Vec3 toPlayer = rig.player->node().position() - stoodAt;
    toPlayer.y = 0;
    EXPECT_LT(angleBetween(guard.node().forward(), toPlayer), 5.0f);
    runFor(0.5);
    EXPECT_LT(distance(guard.node().position(), stoodAt), 0.5f);
  }

  PhysicsSystem& physics;
  NavigationSystem& nav;
  PlayerRig rig;
};

}  // namespace outpost::testing
