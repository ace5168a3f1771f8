// The player's capsule body walking real level geometry through the engine's frame loop.
#include <gtest/gtest.h>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CharacterBody.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "support/EngineFixture.h"

namespace outpost {
namespace {

class CharacterBodyTest : public testing::EngineFixture {
 protected:
  CharacterBodyTest() : physics(PhysicsSystem::install(world)) {
    // Floor at y = 0; a ramp from z = 2 to z = 6 rising 1.5 m (about 20 degrees); a landing
    // 1.5 m up from z = 6 to z = 10, and a wall across its far end.
    box("floor", {0, -0.5f, 0}, {20, 1, 40});
    SceneObject& ramp = world.createObject("ramp");
    ramp.addComponent<MeshCollider>()->setMesh({{-3, 0, 2}, {-3, 1.5f, 6}, {3, 1.5f, 6}, {3, 0, 2}},
                                               {0, 1, 2, 0, 2, 3});
    box("landing", {0, 0.75f, 8}, {6, 1.5f, 4});
    box("wall", {0, 2, 10.5f}, {6, 4, 1});
  }
  void box(const char* name, Vec3 at, Vec3 size) {
    SceneObject& o = world.createObject(name);
    o.node().setPosition(at);
    o.addComponent<BoxCollider>()->setSize(size);
  }
  CharacterBody& body(Vec3 at) {
    SceneObject& o = world.createObject("player");
    o.node().setPosition(at);
    auto* b = o.addComponent<CharacterBody>();
    b->setHeight(1.8f);
    return *b;
  }
  // Walks forward at `speed` m/s with gravity for `seconds`.
  void walk(CharacterBody& b, float speed, double seconds) {
    float fall = 0;
    for (int i = 0; i < int(seconds / kDt); ++i) {
      fall = b.isGrounded() ? -1.0f : fall - 9.81f * kDt;
      b.move({0, fall * kDt, speed * kDt});
      frames(1);
    }
  }

  PhysicsSystem& physics;
};

TEST_F(CharacterBodyTest, TheCapsuleWalksUpTheRampAndStopsAtTheWall) {
  CharacterBody& b = body({0, 0.95f, 0});
  walk(b, 4, 4);
  const Vec3 p = b.node().position();
  // On the landing: feet 1.5 m up, pressed against the wall's face at z = 10.
  EXPECT_NEAR(b.footPosition().y, 1.5f, 0.05f);
  EXPECT_NEAR(p.z, 10 - b.radius(), 0.05f);
  EXPECT_TRUE(b.isGrounded());
}

TEST_F(CharacterBodyTest, ANodePlacedByHandTakesTheBodyAlong) {
  CharacterBody& b = body({0, 0.95f, 0});
  walk(b, 0, 0.25);
  b.node().setPosition({0, 0.95f, -10});
  walk(b, 0, 0.25);
  EXPECT_NEAR(b.node().position().z, -10, 1e-3f);
  // Rays see it at its new place.
  auto hit = physics.raycast({0, 1, -15}, {0, 0, 1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.get(), &b);
}

TEST_F(CharacterBodyTest, CrouchingKeepsTheFeetAndStandingUpNeedsHeadroom) {
  CharacterBody& b = body({0, 0.95f, -5});
  walk(b, 0, 0.25);
  const float feet = b.footPosition().y;
  ASSERT_TRUE(b.setHeight(1.0f));
  EXPECT_NEAR(b.footPosition().y, feet, 1e-3f);
  EXPECT_NEAR(b.node().position().y, feet + 0.5f, 1e-3f);
  box("beam", {0, 1.3f, -5}, {2, 0.2f, 2});  // just above the crouched head
  physics.syncTransforms();
  EXPECT_FALSE(b.setHeight(1.8f));
  EXPECT_FLOAT_EQ(b.height(), 1.0f);
}

}  // namespace
}  // namespace outpost
