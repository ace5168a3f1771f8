/*
 * Moves colliders in and out of trigger volumes in a PhysicsWorld and compares the events that a
 * step reports. A test sets up the scene, steps, then changes a pose, a rule or an enabled flag
 * and steps again, since the change shows in the next step's events. The fixture flattens those
 * events into tuples of kind and user ids, while tests that need handles or owner pointers call
 * the world directly. Both routes advance the same world, so an extra step would use up an entry
 * or exit that a later check expects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestScene.h"

using namespace outpost;
using namespace outpost::test;
using ::testing::IsEmpty;

namespace {

constexpr float kDt = PhysicsWorld::kFixedStep;
using Kind = TriggerEvent::Kind;

class PhysicsTrigger : public PhysicsTest {
 protected:
  // Steps once and returns the events of that step as (kind, trigger id, other id).
  std::vector<std::tuple<Kind, uint64_t, uint64_t>> stepEvents() {
    std::vector<std::tuple<Kind, uint64_t, uint64_t>> out;
    for (const TriggerEvent& e : world.step(kDt))
      out.emplace_back(e.kind, e.triggerUserId, e.otherUserId);
    return out;
  }
  // Kinematic, so the ball counts as a moving collider for triggers yet stays wherever setPose
  // last put it.
  ColliderHandle kinematicBall(Vec3 at, uint64_t id, int layer = 0) {
    return addSphere(world, at, 0.3f, id, layer, BodyType::Kinematic);
  }
};

using Events = std::vector<std::tuple<Kind, uint64_t, uint64_t>>;

TEST_F(PhysicsTrigger, entering_reports_once_and_leaving_then_coming_back_reports_again) {
  addTrigger(world, {0, 0, 0}, {1, 1, 1}, 100);
  auto ball = kinematicBall({-5, 0, 0}, 7);
  EXPECT_THAT(stepEvents(), IsEmpty());

  // Walk through the volume in small steps: one entry, one exit, whatever the step count.
  Events seen;
  // With radius 0.3 against a half extent of 1, the ball overlaps for x from about -1.3 to 1.3, so
  // some 26 of these steps are spent inside and must add no further events.
  for (float x = -5; x <= 5; x += 0.1f) {
    world.setPose(ball, {x, 0, 0}, {});
    for (auto& e : stepEvents()) seen.push_back(e);
  }
  EXPECT_EQ(seen, (Events{{Kind::Enter, 100, 7}, {Kind::Exit, 100, 7}}));

  world.setPose(ball, {0, 0, 0}, {});
  EXPECT_EQ(stepEvents(), (Events{{Kind::Enter, 100, 7}}));
  for (int i = 0; i < 20; ++i) EXPECT_THAT(stepEvents(), IsEmpty());
  world.setPose(ball, {0, 5, 0}, {});
  EXPECT_EQ(stepEvents(), (Events{{Kind::Exit, 100, 7}}));
  world.setPose(ball, {0.5f, 0.5f, 0}, {});
  EXPECT_EQ(stepEvents(), (Events{{Kind::Enter, 100, 7}}));
  // The world still holds the last step's events after the call, here the single Enter just
  // compared.
  EXPECT_EQ(world.triggerEvents().size(), 1u);
}

TEST_F(PhysicsTrigger, entry_needs_the_shapes_to_overlap_not_just_their_bounds) {
  // A ball by the corner of the box sits inside its bounding box but outside the box itself.
  addTrigger(world, {0, 0, 0}, {1, 1, 1}, 100);
  // The box corner is 0.25 away on both axes, a distance of about 0.354, which is more than the
  // radius of 0.3. The ball's bounds start at 0.95 and do cross the box, so a bounds-only test
  // would report an entry.
  auto ball = kinematicBall({1.25f, 1.25f, 0}, 7);
  EXPECT_THAT(stepEvents(), IsEmpty());
  // Now the nearest point is on the face at x = 1, only 0.15 from the centre.
  world.setPose(ball, {1.15f, 0.5f, 0}, {});
  EXPECT_EQ(stepEvents(), (Events{{Kind::Enter, 100, 7}}));
}

TEST_F(PhysicsTrigger, several_colliders_entering_in_one_step_each_report_once_in_order) {
  auto trigger = addTrigger(world, {0, 0, 0}, {2, 2, 2}, 100);
  ColliderHandle parts[3];
  for (int i = 0; i < 3; ++i) parts[i] = kinematicBall({10.0f + i, 0, 0}, 1 + i);
  EXPECT_THAT(stepEvents(), IsEmpty());
  for (int i = 0; i < 3; ++i) world.setPose(parts[i], {-1.0f + i, 0, 0}, {});

  // Reads the events directly because the tuples from stepEvents leave out the collider handles.
  const auto& events = world.step(kDt);
  ASSERT_EQ(events.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(events[i].kind, Kind::Enter);
    EXPECT_EQ(events[i].trigger, trigger);
    EXPECT_EQ(events[i].other, parts[i]);
    EXPECT_EQ(events[i].otherUserId, uint64_t(1 + i));
  }
}

TEST_F(PhysicsTrigger, only_moving_colliders_on_colliding_layers_and_not_ignored_enter) {
  auto trigger = addTrigger(world, {0, 0, 0}, {2, 2, 2}, 100, 4);
  addBox(world, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1);         // static: never
  addTrigger(world, {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, 2);  // trigger: never
  auto cut = kinematicBall({10, 0, 0}, 3, 9);              // layer 9: cut below
  auto ignored = kinematicBall({10, 0, 3}, 4);             // ignored pair
  // This rule concerns only the ball on layer 9; the other ball is on layer 0 and is held back by
  // the ignored pair alone, so the two filters are tested separately.
  world.setLayersCollide(4, 9, false);
  world.ignoreCollision(trigger, ignored);
  EXPECT_THAT(stepEvents(), IsEmpty());
  // Inside the big trigger, clear of the small one.
  world.setPose(cut, {0, 0, 1.5f}, {});
  // At z = 1.5 the balls reach down to z = 1.2, while the small trigger ends at 0.5, so it cannot
  // add events of its own.
  world.setPose(ignored, {0, 0, 1.5f}, {});
  EXPECT_THAT(stepEvents(), IsEmpty());

  // Lifting the rules lets those already inside enter at the next step.
  world.setLayersCollide(4, 9, true);
  world.ignoreCollision(trigger, ignored, false);
  EXPECT_EQ(stepEvents(), (Events{{Kind::Enter, 100, 3}, {Kind::Enter, 100, 4}}));
}

// The volume spans y 1.5 to 2.5 and the ball has radius 0.2, so it enters near a centre height of
// 2.7 and leaves near 1.3. There is no floor to stop it in between.
TEST_F(PhysicsTrigger, a_falling_body_enters_and_leaves_as_the_simulation_moves_it) {
  addTrigger(world, {0, 2, 0}, {1, 0.5f, 1}, 100);
  ColliderDesc d;
  d.shape = ColliderShape::sphere(0.2f);
  d.type = BodyType::Dynamic;
  d.position = {0, 5, 0};
  d.userId = 7;
  world.addCollider(d);
  Events seen;
  for (int i = 0; i < 100; ++i)
    for (auto& e : stepEvents()) seen.push_back(e);
  EXPECT_EQ(seen, (Events{{Kind::Enter, 100, 7}, {Kind::Exit, 100, 7}}));
}

TEST_F(PhysicsTrigger, removed_or_disabled_colliders_leave_quietly_and_enter_anew) {
  auto trigger = addTrigger(world, {0, 0, 0}, {2, 2, 2}, 100);
  auto ball = kinematicBall({0, 0, 0}, 7);
  EXPECT_EQ(stepEvents(), (Events{{Kind::Enter, 100, 7}}));

  world.setEnabled(ball, false);
  // Disabling a collider that is inside gives no Exit, so code that pairs Enter with Exit cannot
  // count on one here.
  EXPECT_THAT(stepEvents(), IsEmpty());
  world.setEnabled(ball, true);
  EXPECT_EQ(stepEvents(), (Events{{Kind::Enter, 100, 7}}));

  world.removeCollider(ball);
  EXPECT_THAT(stepEvents(), IsEmpty());
  kinematicBall({0, 0, 0}, 8);  // takes the freed slot
  // The new ball sits exactly where the old one was; an Enter for id 8 shows that the removed
  // collider's overlap was not carried over.
  EXPECT_EQ(stepEvents(), (Events{{Kind::Enter, 100, 8}}));

  world.setEnabled(trigger, false);
  EXPECT_THAT(stepEvents(), IsEmpty());
  world.setEnabled(trigger, true);
  EXPECT_EQ(stepEvents(), (Events{{Kind::Enter, 100, 8}}));
  EXPECT_THAT(takeErrors(), IsEmpty());
}

TEST_F(PhysicsTrigger, events_hand_back_both_owners) {
  // Only the addresses of these two matter; they come back as owner pointers and the values are
  // never read.
  int triggerOwner = 0, ballOwner = 0;
  ColliderDesc t;
  t.shape = ColliderShape::box({1, 1, 1});
  t.trigger = true;
  t.user = &triggerOwner;
  world.addCollider(t);
  ColliderDesc b;
  b.shape = ColliderShape::capsule(0.3f, 1.8f);
  b.type = BodyType::Kinematic;
  b.user = &ballOwner;
  world.addCollider(b);
  const auto& events = world.step(kDt);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].triggerUser, &triggerOwner);
  EXPECT_EQ(events[0].otherUser, &ballOwner);
}

TEST_F(PhysicsTrigger, a_bad_time_step_does_nothing_but_log) {
  addTrigger(world, {0, 0, 0}, {1, 1, 1}, 100);
  kinematicBall({0, 0, 0}, 7);
  for (float dt : {0.0f, -1.0f, NAN}) EXPECT_THAT(world.step(dt), IsEmpty());
  EXPECT_EQ(takeErrors().size(), 3u);
  // The rejected steps must not use up the entry: the ball was inside all along, and the first
  // valid step still reports it.
  EXPECT_EQ(stepEvents().size(), 1u);
}

}  // namespace
