/*
 * Steps a bare PhysicsWorld by its fixed step, without scene objects, and checks where dynamic
 * bodies end up. Tests describe a body with a ColliderDesc, add it, give it a push or let gravity
 * act, then step and read position, velocity and rest state through its handle. Expected values
 * follow from simple mechanics, with tolerances for the solver. Tables of cases use a new
 * PhysicsWorld each time, while single scenes share the fixture's world. Reading the errors also
 * empties them, so a count covers only what was logged since the last read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestScene.h"

using namespace outpost;
using namespace outpost::test;
using ::testing::IsEmpty;

namespace {

// Stepping by exactly this length makes one call to step() one simulation step, so loop counts
// translate directly into time.
constexpr float kDt = PhysicsWorld::kFixedStep;

class PhysicsDynamics : public PhysicsTest {
 protected:
  // Linear damping and gravity keep their defaults, so a test that needs exact speeds fills in its
  // own description instead.
  ColliderHandle grenade(Vec3 at, float restitution, float radius = 0.06f) {
    ColliderDesc d;
    d.shape = ColliderShape::sphere(radius);
    d.type = BodyType::Dynamic;
    d.position = at;
    d.body.mass = 0.4f;
    d.body.restitution = restitution;
    return world.addCollider(d);
  }
  // A remainder shorter than one step is dropped.
  void run(float seconds) {
    for (int i = 0; i < int(seconds / kDt); ++i) world.step(kDt);
  }
};

TEST_F(PhysicsDynamics, a_grenade_bounces_by_its_restitution_then_comes_to_rest_on_the_floor) {
  struct Case {
    float restitution;
  };
  const Case cases[] = {{0.0f}, {0.3f}, {0.6f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.restitution);
    PhysicsWorld w;
    addFloor(w);
    ColliderDesc d;
    d.shape = ColliderShape::sphere(0.06f);
    d.type = BodyType::Dynamic;
    // The centre starts at 2.06, so the lowest point of the 0.06 m ball has exactly 2 m to fall.
    d.position = {0, 2.06f, 0};
    d.body.mass = 0.4f;
    d.body.restitution = c.restitution;
    auto g = w.addCollider(d);
    bool touched = false;
    float rebound = 0;
    // Stays negative if the ball is still moving after 15 s, which the assertion below turns into
    // a failure.
    float restedAfter = -1;
    for (int i = 0; i < int(15 / kDt); ++i) {
      w.step(kDt);
      // Height of the ball's lowest point above the floor, not of its centre.
      const float y = w.position(g).y - 0.06f;
      if (!touched && y < 0.01f) touched = true;
      // Counting starts at the first touch, otherwise the 2 m drop itself would be the highest
      // point.
      if (touched) rebound = std::max(rebound, y);
      if (w.isResting(g)) {
        restedAfter = i * kDt;
        break;
      }
    }
    EXPECT_TRUE(touched);
    // A drop from h rebounds to e² h.
    EXPECT_NEAR(rebound, c.restitution * c.restitution * 2, 0.02f + 0.1f * c.restitution);
    ASSERT_GT(restedAfter, 0) << "never came to rest";
    EXPECT_LT(restedAfter, 10);
    EXPECT_NEAR(w.position(g).y, 0.06f, 0.01f);
    EXPECT_LT(w.velocity(g).length(), 0.05f);
  }
}

TEST_F(PhysicsDynamics, a_thrown_grenade_rolls_out_and_stops) {
  addFloor(world);
  auto g = grenade({0, 0.06f, 0}, 0.3f);
  // An impulse is mass times change of speed: 2.4 on 0.4 kg gives 6 m/s. It shows in velocity() at
  // once, before any step.
  world.applyImpulse(g, {0.4f * 6, 0.4f * 2, 0});  // 6 m/s forward, 2 m/s up
  EXPECT_NEAR(world.velocity(g).x, 6, 1e-4f);
  EXPECT_FALSE(world.isResting(g));
  run(12);
  EXPECT_TRUE(world.isResting(g));
  EXPECT_GT(world.position(g).x, 2);
  EXPECT_LT(world.position(g).x, 40);
  EXPECT_NEAR(world.position(g).y, 0.06f, 0.01f);
  // A push wakes it again.
  world.applyImpulse(g, {0, 0, 0.4f});
  // Checked without a step in between: the impulse itself ends the rest.
  EXPECT_FALSE(world.isResting(g));
}

TEST_F(PhysicsDynamics, a_floor_the_body_ignores_or_whose_layer_it_skips_lets_it_through) {
  struct Case {
    const char* name;
    bool ignorePair;
    bool cutLayers;
    // The upper floor's top is at 4.5 + 0.5 = 5, so the half-metre box rests at 5.5 on it, or at
    // 0.5 on the ground below.
    float restsAt;  // height of the body's centre
  };
  const Case cases[] = {
      {"upper floor holds", false, false, 5.5f},
      {"ignored upper floor", true, false, 0.5f},
      {"upper floor's layer cut from the body's", false, true, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld w;
    addFloor(w, 0);
    // Layer 3 is used by this floor alone, so cutting it from layer 6 leaves the ground floor able
    // to catch the body.
    auto upper = addBox(w, {0, 4.5f, 0}, {5, 0.5f, 5}, 0, 3);
    ColliderDesc d;
    d.shape = ColliderShape::box({0.5f, 0.5f, 0.5f});
    d.type = BodyType::Dynamic;
    d.position = {0, 8, 0};
    d.layer = 6;
    d.body.mass = 70;
    auto body = w.addCollider(d);
    if (c.ignorePair) w.ignoreCollision(body, upper);
    if (c.cutLayers) w.setLayersCollide(3, 6, false);
    for (int i = 0; i < int(4 / kDt); ++i) w.step(kDt);
    EXPECT_NEAR(w.position(body).y, c.restsAt, 0.05f);
  }
}

TEST_F(PhysicsDynamics, ignoring_a_pair_already_in_contact_drops_the_body_through) {
  addFloor(world, 0);
  auto upper = addBox(world, {0, 4.5f, 0}, {5, 0.5f, 5});
  ColliderDesc d;
  d.shape = ColliderShape::box({0.5f, 0.5f, 0.5f});
  d.type = BodyType::Dynamic;
  // Placed exactly on the upper floor, so the contact exists before the pair is ignored.
  d.position = {0, 5.5f, 0};
  auto body = world.addCollider(d);
  // Three seconds give the body time to settle. Ignoring the pair must then get it moving again
  // even though nothing pushes it.
  run(3);
  ASSERT_NEAR(world.position(body).y, 5.5f, 0.05f);
  world.ignoreCollision(upper, body);
  run(3);
  EXPECT_NEAR(world.position(body).y, 0.5f, 0.05f);
  // Restoring the pair must not lift the body back: its top is at 1, well below the upper floor's
  // underside at 4.
  world.ignoreCollision(upper, body, false);
  EXPECT_NEAR(world.position(body).y, 0.5f, 0.05f);
}

TEST_F(PhysicsDynamics, a_fast_grenade_neither_passes_a_thin_wall_nor_loses_its_bounce_on_it) {
  struct Case {
    const char* name;
    bool meshWall;  // a single quad, no thickness at all
    float speed;    // m/s; at 1/50 s a step covers up to 1.6 m
  };
  const Case cases[] = {{"box, throw", false, 15},
                        {"box, very fast", false, 80},
                        {"mesh, throw", true, 15},
                        {"mesh, very fast", true, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld w;
    // No gravity and no damping, so the bounce is the one thing that changes the speed.
    w.setGravity({0, 0, 0});
    if (c.meshWall) {
      ColliderDesc d;
      d.shape = quad({3, -2, -2}, {3, 2, -2}, {3, 2, 2}, {3, -2, 2});
      ASSERT_TRUE(w.addCollider(d));
    } else {
      // The near face is at 3.02 - 0.02 = 3, the same plane as the quad, so both kinds of wall
      // share one expectation.
      addBox(w, {3.02f, 0, 0}, {0.02f, 2, 2});
    }
    ColliderDesc d;
    d.shape = ColliderShape::sphere(0.05f);
    d.type = BodyType::Dynamic;
    d.body.mass = 0.4f;
    d.body.restitution = 0.5f;
    d.body.linearDamping = 0;
    auto g = w.addCollider(d);
    w.setVelocity(g, {c.speed, 0, 0});
    float furthest = 0;
    // One second in all; even at 15 m/s the ball needs only about 0.2 s to reach the wall.
    for (int i = 0; i < 50; ++i) {
      w.step(kDt);
      // Checked after each step, since a ball that went through and came back would look right at
      // the end.
      furthest = std::max(furthest, w.position(g).x);
    }
    EXPECT_LT(furthest, 3);
    // Half the speed, reversed: 80 m/s comes back as -40 within 4, and 15 m/s as -7.5 within 0.75.
    EXPECT_NEAR(w.velocity(g).x, -0.5f * c.speed, 0.05f * c.speed);
  }
}

TEST_F(PhysicsDynamics, gravity_is_the_worlds_unless_a_body_opts_out) {
  ColliderDesc d;
  d.shape = ColliderShape::sphere(0.1f);
  d.type = BodyType::Dynamic;
  d.body.linearDamping = 0;
  auto falls = world.addCollider(d);
  // The description is reused for a second body 5 m to the side, out of the first one's way.
  d.position = {5, 0, 0};
  d.body.gravity = false;
  auto floats = world.addCollider(d);
  run(1);
  EXPECT_NEAR(world.velocity(falls).y, -9.81f, 0.05f);
  EXPECT_NEAR(world.position(floats).y, 0, 1e-5f);

  world.setGravity({0, 5, 0});
  EXPECT_EQ(world.gravity(), (Vec3{0, 5, 0}));
  run(1);
  // The new gravity acts on the body already falling and adds to its speed: -9.81 + 5 = -4.81
  // after another second.
  EXPECT_NEAR(world.velocity(falls).y, -9.81f + 5, 0.05f);
  EXPECT_NEAR(world.position(floats).y, 0, 1e-5f);
}

TEST_F(PhysicsDynamics, a_body_far_beyond_the_pair_search_reach_still_lands_on_its_floor) {
  // Both the crate and its floor lie past the reach on two axes; a third crate off to the side
  // shares their clamped bounds on those axes but must not hold the first one up.
  const float far = PhysicsWorld::kPairSearchReach * 1.5f;
  addBox(world, {far, -0.5f, far}, {5, 0.5f, 5});
  ColliderDesc d;
  d.shape = ColliderShape::box({0.25f, 0.25f, 0.25f});
  d.type = BodyType::Dynamic;
  d.body.mass = 2;
  d.position = {far, 2, far};
  auto crate = world.addCollider(d);
  // Both crates are above the same floor, 3 m apart and at different heights, so they cannot touch
  // on the way down.
  d.position = {far + 3, 2.6f, far};
  auto beside = world.addCollider(d);
  run(3);
  EXPECT_NEAR(world.position(crate).y, 0.25f, 0.02f);
  EXPECT_NEAR(world.position(beside).y, 0.25f, 0.02f);
  // A false contact with the neighbour could also push the crate sideways, so x is checked too.
  EXPECT_NEAR(world.position(crate).x, far, 0.05f);
  EXPECT_THAT(takeErrors(), IsEmpty());
}

TEST_F(PhysicsDynamics, a_kinematic_collider_moved_into_a_resting_body_pushes_it) {
  addFloor(world);
  ColliderDesc d;
  d.shape = ColliderShape::box({0.3f, 0.3f, 0.3f});
  d.type = BodyType::Dynamic;
  d.position = {0, 0.3f, 0};
  auto crate = world.addCollider(d);
  auto pusher = addBox(world, {-2, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 0, 0, BodyType::Kinematic);
  run(3);
  // The crate has to be at rest first, or the test would not show that the pusher wakes it.
  ASSERT_TRUE(world.isResting(crate));
  for (int i = 1; i <= 50; ++i) {
    // Each step moves the pusher 0.04 m. Its front face starts at -1.5 and meets the crate's side
    // at -0.3 after 30 steps.
    world.setPose(pusher, {-2 + i * 0.04f, 0.5f, 0}, {});
    world.step(kDt);
  }
  // The velocity comes from the change of pose over a step: 0.04 m in 1/50 s is 2 m/s.
  EXPECT_NEAR(world.velocity(pusher).x, 2, 0.01f);
  EXPECT_GT(world.position(crate).x, 0.1f);
}

TEST_F(PhysicsDynamics, body_calls_on_colliders_that_are_not_dynamic_log_and_do_nothing) {
  auto wall = addBox(world, {0, 0, 0}, {1, 1, 1});
  auto zone = addTrigger(world, {5, 0, 0}, {1, 1, 1});
  world.applyImpulse(wall, {1, 0, 0});
  world.setVelocity(zone, {1, 0, 0});
  world.setAngularVelocity(wall, {1, 0, 0});
  // One line for each of the three calls above. The reads that follow are allowed on such
  // colliders and stay quiet.
  EXPECT_EQ(takeErrors().size(), 3u);
  EXPECT_TRUE(world.isResting(wall));
  EXPECT_EQ(world.velocity(wall), Vec3{});
  EXPECT_THAT(takeErrors(), IsEmpty());
}

}  // namespace
