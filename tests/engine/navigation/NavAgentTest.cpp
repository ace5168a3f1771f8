// The navigation system bakes the scene's static colliders and NavAgent components walk the
// result through the engine's frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/navigation/NavAgent.h"
#include "platform/engine/navigation/NavMeshSettings.h"
#include "platform/engine/navigation/NavigationSystem.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace outpost {
namespace {

// A yard built by the scene loader, as a scene file would be.
class YardSource : public SceneSource {
 public:
  std::shared_ptr<const void> prepare(int) override { return std::make_shared<int>(0); }
  void build(const std::shared_ptr<const void>&, World& world, Scene& scene) override {
    SceneObject& floor = world.createObjectIn(scene, "floor");
    floor.node().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>()->setSize({30, 1, 30});
    SceneObject& soldier = world.createObjectIn(scene, "soldier");
    soldier.node().setPosition({3, 0.5f, 3});
    soldier.addComponent<NavAgent>();
  }
};

class NavAgentTest : public testing::EngineFixture {
 protected:
  NavAgentTest() : nav(NavigationSystem::install(world, cache.path())) {
    PhysicsSystem::install(world);
    // A 40 m yard with a 12 m wall across the middle, between the start and the goal.
    wall("floor", {0, -0.5f, 0}, {40, 1, 40});
    wall("wall", {0, 1, 0}, {1, 2, 12});
  }

  void wall(const char* name, Vec3 at, Vec3 size) {
    SceneObject& o = world.createObject(name);
    o.node().setPosition(at);
    o.addComponent<BoxCollider>()->setSize(size);
  }
  NavAgent& agent(Vec3 at) {
    SceneObject& o = world.createObject("soldier");
    o.node().setPosition(at);
    return *o.addComponent<NavAgent>();
  }

  testing::TempFolder cache;
  NavigationSystem& nav;
};

TEST_F(NavAgentTest, AnAgentWalksAroundTheWallToItsDestination) {
  ASSERT_TRUE(nav.bake(world));
  NavAgent& a = agent({-8, 0, 0});
  ASSERT_TRUE(a.isOnNavMesh());
  a.setSpeed(4);
  ASSERT_TRUE(a.setDestination({8, 0, 0}));

  float widest = 0;
  for (int i = 0; i < 400 && distance(a.node().position(), {8, 0, 0}) > 0.3f; ++i) {
    frames(1);
    widest = std::max(widest, std::fabs(a.node().position().z));
  }
  EXPECT_LT(distance(a.node().position(), {8, 0, 0}), 0.3f);
  // It went round the end of the wall, 6 m out, not through it.
  EXPECT_GT(widest, 6.0f);
  runFor(2);
  EXPECT_FALSE(a.hasPath());
}

TEST_F(NavAgentTest, TheNodeTurnsTowardsTheAgentsMotion) {
  ASSERT_TRUE(nav.bake(world));
  NavAgent& a = agent({-15, 0, -15});
  a.angularSpeed = 720;
  ASSERT_TRUE(a.setDestination({-15, 0, -5}));  // straight along +z... after facing +x first
  a.node().setRotation(Quat::euler(0, 90, 0));
  runFor(1.0);
  EXPECT_GT(dot(a.node().forward(), {0, 0, 1}), 0.95f);
}

TEST_F(NavAgentTest, AnAgentFarFromTheMeshIsNotOnIt) {
  ASSERT_TRUE(nav.bake(world));
  NavAgent& a = agent({0, 50, 30});
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_FALSE(a.setDestination({8, 0, 0}));
  frames(10);
  EXPECT_EQ(a.node().position(), (Vec3{0, 50, 30}));
}

TEST_F(NavAgentTest, DisablingAndEnablingSnapsTheAgentBackOntoTheMesh) {
  ASSERT_TRUE(nav.bake(world));
  NavAgent& a = agent({-8, 0, 0});
  a.setEnabled(false);
  a.node().setPosition({-8, 1.2f, 0.5f});  // lifted, as a body placed by hand
  EXPECT_FALSE(a.isOnNavMesh());
  a.setEnabled(true);
  EXPECT_TRUE(a.isOnNavMesh());
  EXPECT_NEAR(a.node().position().y, 0, 0.25f);
  EXPECT_NEAR(a.node().position().z, 0.5f, 0.05f);
}

TEST_F(NavAgentTest, ANodeMovedByHandTakesTheAgentAlong) {
  ASSERT_TRUE(nav.bake(world));
  NavAgent& a = agent({-8, 0, 0});
  a.node().setPosition({-8, 0, -15});
  frames(1);
  EXPECT_NEAR(a.node().position().z, -15, 0.05f);
  ASSERT_TRUE(a.setDestination({-8, 0, -10}));
  runFor(3);
  EXPECT_LT(distance(a.node().position(), {-8, 0, -10}), 0.3f);
}

TEST_F(NavAgentTest, AgentsJoinTheMeshBakedAfterThemAndTheSecondBakeComesFromTheCache) {
  NavAgent& early = agent({-8, 0, 0});
  EXPECT_FALSE(early.isOnNavMesh());  // no mesh yet
  ASSERT_TRUE(nav.bake(world));
  EXPECT_FALSE(nav.lastBakeFromCache());
  EXPECT_TRUE(early.isOnNavMesh());
  ASSERT_TRUE(nav.bake(world));
  EXPECT_TRUE(nav.lastBakeFromCache());
  EXPECT_TRUE(early.isOnNavMesh());
}

TEST_F(NavAgentTest, LoadingASceneBakesItsMeshAndPutsItsAgentsOnIt) {
  world.setSceneSource(std::make_shared<YardSource>());
  world.loadSceneNow(1);
  ASSERT_TRUE(nav.mesh());
  NavAgent* a = world.findFirst<NavAgent>();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_NEAR(a->node().position().y, 0, 0.25f);
  world.loadSceneNow(1);  // the same scene again: its mesh comes from the cache
  EXPECT_TRUE(nav.lastBakeFromCache());
  EXPECT_TRUE(world.findFirst<NavAgent>()->isOnNavMesh());
}

TEST_F(NavAgentTest, TheScenesSettingsShapeTheBake) {
  // 1.2 m from the wall's centre is 0.7 m from its face: room for the default soldier, not for
  // one 1.5 m wide.
  auto walkableNearWall = [&] {
    auto p = nav.mesh()->nearestPoint({-1.2f, 0, 0});
    return p && std::fabs(p->x + 1.2f) < 0.05f;
  };
  ASSERT_TRUE(nav.bake(world));
  EXPECT_TRUE(walkableNearWall());
  world.createObject("Navigation").addComponent<NavMeshSettings>()->agentRadius = 1.5f;
  ASSERT_TRUE(nav.bake(world));
  EXPECT_FALSE(walkableNearWall());
  EXPECT_TRUE(nav.mesh()->isOnMesh({-2.5f, 0, 0}, 0.2f));
}

}  // namespace
}  // namespace outpost
