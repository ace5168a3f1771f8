/*
 * Moves a capsule through small scenes in 1/40 s frames and compares where it ends, what it
 * touched and whether it stands with the scene's geometry. The fixture's walk() adds gravity and
 * keeps the fall speed between calls, while some tests call move() directly to control the exact
 * displacement. The highest foot position and furthest x are recorded every frame, so a brief
 * climb or breach shows even if the capsule returns. Loops over cases build a new world each
 * round, so colliders do not pile up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestScene.h"
#include "platform/engine/physics/CharacterMover.h"

using namespace outpost;
using namespace outpost::test;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

constexpr float kDt = 1.0f / 40.0f;  // the headless frame
constexpr float kGravity = 9.81f;
// Most limits below derive from these: the centre stops 0.4 m short of a wall and stands 0.9 m
// above the feet, and ledges up to 0.3 m can be stepped onto.
constexpr float kRadius = 0.4f, kHeight = 1.8f, kStep = 0.3f;

CharacterMover::Settings playerSettings() {
  CharacterMover::Settings s;
  s.radius = kRadius;
  s.height = kHeight;
  s.stepHeight = kStep;
  s.slopeLimit = 45;
  return s;
}

// The centre of a standing capsule whose feet are at `foot`.
Vec3 standingAt(Vec3 foot) {
  // The height includes both round caps, so the centre is simply half of it above the feet.
  return foot + Vec3{0, kHeight / 2, 0};
}

// A ramp rising along +x from x = start at `degrees`, up to `rise` metres, then a flat top.
void addRamp(PhysicsWorld& world, float start, float degrees, float rise) {
  // For example, 1.5 m at 30 degrees needs a run of 2.6 m, so a ramp starting at x = 2 ends at
  // 4.6. An angle of 0 would divide by zero.
  const float run = rise / std::tan(degrees * kDegToRad);
  ColliderDesc d;
  d.shape = quad({start, 0, -3}, {start, 0, 3}, {start + run, rise, 3}, {start + run, rise, -3});
  world.addCollider(d);
  // The box's upper face is level with the ramp's end and runs on for 10 m, so the join has no
  // step.
  addBox(world, {start + run + 5, rise - 0.5f, 0}, {5, 0.5f, 3});
}

class CharacterMoverTest : public PhysicsTest {
 protected:
  // What the player's walker does each frame: gravity, then a move; grounded ends the fall.
  // An upward velocity starts a jump; the fall speed carries over from call to call.
  CharacterMover::MoveResult walk(CharacterMover& mover, Vec3 velocity, float seconds) {
    CharacterMover::MoveResult last;
    // Zero or negative velocity.y is ignored; gravity alone drives the fall then.
    if (velocity.y > 0) fallSpeed_ = velocity.y;
    // Adding a half rounds to whole frames; otherwise 0.1 s could come out just under 4 and lose
    // one. Less than half a frame moves nothing and returns a default result.
    for (int i = 0; i < int(seconds / kDt + 0.5f); ++i) {
      // Applied on the ground as well: each frame still presses down about 6 mm, which keeps the
      // contact.
      fallSpeed_ -= kGravity * kDt;
      last = mover.move({velocity.x * kDt, fallSpeed_ * kDt, velocity.z * kDt});
      // Only a fall is ended, so a jump is not cancelled if its first frame still reports ground.
      if (last.grounded && fallSpeed_ < 0) fallSpeed_ = 0;
      if (last.hitCeiling && fallSpeed_ > 0) fallSpeed_ = 0;
      highest_ = std::max(highest_, mover.footPosition().y);
      furthestX_ = std::max(furthestX_, mover.position().x);
    }
    return last;
  }
  // Belongs to the fixture, not to a mover, so in a loop the next mover inherits it. It is zero
  // whenever the last walked frame ended grounded without upward speed.
  float fallSpeed_ = 0;
  // Starts far below any real value so the first frame replaces it. Tests set it back before the
  // stretch they measure.
  float highest_ = -1e9f;
  float furthestX_ = -1e9f;
};

TEST_F(CharacterMoverTest, stands_on_the_floor_and_walks_on_it_grounded) {
  addFloor(world);
  CharacterMover mover(world, playerSettings(), standingAt({0, 0.5f, 0}));
  EXPECT_FALSE(mover.isGrounded());
  walk(mover, {}, 1);
  EXPECT_TRUE(mover.isGrounded());
  EXPECT_NEAR(mover.footPosition().y, 0, 0.02f);
  EXPECT_NEAR(mover.groundNormal().y, 1, 1e-3f);
  auto r = walk(mover, {4, 0, 3}, 2);
  EXPECT_TRUE(r.grounded);
  EXPECT_FALSE(r.hitWall);
  // 4 m/s for 2 s is 8 m, and 3 m/s is 6 m: walking on the flat must lose nothing.
  EXPECT_NEAR(mover.position().x, 8, 0.05f);
  EXPECT_NEAR(mover.position().z, 6, 0.05f);
  EXPECT_NEAR(mover.footPosition().y, 0, 0.02f);
  EXPECT_THAT(takeErrors(), IsEmpty());
}

TEST_F(CharacterMoverTest, walks_up_ramps_within_the_slope_limit_and_is_stopped_by_steeper_ones) {
  struct Case {
    float degrees;
    bool climbs;
  };
  // The limit is 45 degrees, with 42 and 50 on either side of it.
  const Case cases[] = {{15, true}, {30, true}, {42, true}, {50, false}, {60, false}, {75, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    // These speeds cover 0.05 m and 0.2 m a frame, so the result must not depend on the size of a
    // move.
    for (float speed : {2.0f, 8.0f}) {
      SCOPED_TRACE(speed);
      PhysicsWorld w;
      addFloor(w);
      addRamp(w, 2, c.degrees, 1.5f);
      CharacterMover mover(w, playerSettings(), standingAt({0, 0, 0}));
      highest_ = furthestX_ = -1e9f;
      walk(mover, {speed, 0, 0}, 12 / speed);  // ends on the top, which runs on for 10 m
      if (c.climbs) {
        EXPECT_NEAR(mover.footPosition().y, 1.5f, 0.03f);
        EXPECT_TRUE(mover.isGrounded());
        EXPECT_GT(mover.position().x, 2 + 1.5f / std::tan(c.degrees * kDegToRad));
      } else {
        // Checks the peak, since a capsule that climbed and slid back would end at the right
        // height.
        EXPECT_LT(highest_, 0.02f);  // not even a step onto it
        EXPECT_LT(furthestX_, 2 + kRadius);
      }
    }
  }
}

TEST_F(CharacterMoverTest, keeps_to_the_ground_walking_down_ramps_and_stairs) {
  struct Case {
    const char* name;
    bool stairs;
    Vec3 startFoot;
    float speed;  // along x
    float endX;   // on the floor below
  };
  const Case cases[] = {{"30 degree ramp", false, {8, 1.5f, 0}, -4, 1},
                        {"stairs of 0.25 m", true, {-2, 1.25f, 0}, 4, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld w;
    addFloor(w);
    if (c.stairs) {
      addBox(w, {-5, 0.625f, 0}, {5, 0.625f, 3});  // landing, top 1.25, ends at x = 0
      for (int i = 1; i <= 4; ++i) {
        // The tops are at 1.0, 0.75, 0.5 and 0.25 m, each step 0.5 m deep, so the stairs end at x
        // = 2. Each drop, including the last one to the floor, is within the step height.
        const float top = 1.25f - 0.25f * i;
        addBox(w, {0.5f * i - 0.25f, top / 2, 0}, {0.25f, top / 2, 3});
      }
    } else {
      addRamp(w, 2, 30, 1.5f);
    }
    CharacterMover mover(w, playerSettings(), standingAt(c.startFoot));
    walk(mover, {}, 0.5f);
    ASSERT_TRUE(mover.isGrounded());
    // Multiplying by the speed makes one test serve both directions. On the ramp, x = 8 gives 7 *
    // -4 < 0 and goes on, while x = 0.9 gives 0.4 and stops. The 200 frames bound a mover that
    // gets stuck.
    for (int i = 0; i < 200 && (mover.position().x - c.endX) * c.speed < 0; ++i) {
      // The push down is only about 6 mm, while at 0.1 m a frame the ramp falls away by 58 mm. The
      // mover itself has to follow the ground to stay grounded.
      auto r = mover.move({c.speed * kDt, -kGravity * kDt * kDt, 0});
      EXPECT_TRUE(r.grounded) << "frame " << i << " at x " << mover.position().x;
    }
    EXPECT_NEAR(mover.footPosition().y, 0, 0.03f);
  }
}

TEST_F(CharacterMoverTest, stops_at_walls_even_thin_ones_at_a_run) {
  struct Case {
    const char* name;
    bool mesh;
    float thickness;
  };
  const Case cases[] = {
      {"thick box", false, 1}, {"thin box", false, 0.01f}, {"bare quad", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld w;
    addFloor(w);
    if (c.mesh) {
      ColliderDesc d;
      d.shape = quad({3, 0, -20}, {3, 3, -20}, {3, 3, 20}, {3, 0, 20});
      w.addCollider(d);
    } else {
      addBox(w, {3 + c.thickness / 2, 1.5f, 0}, {c.thickness / 2, 1.5f, 20});
    }
    CharacterMover mover(w, playerSettings(), standingAt({0, 0, 0}));
    furthestX_ = -1e9f;
    // A frame covers 0.25 m, 25 times the thin box's thickness, so checking only the end position
    // of each move could miss the wall.
    auto r = walk(mover, {10, 0, 0}, 2);
    EXPECT_TRUE(r.hitWall);
    EXPECT_LT(furthestX_, 3 - kRadius);
    EXPECT_GT(mover.position().x, 3 - kRadius - 0.05f);
    EXPECT_TRUE(mover.isGrounded());

    // Running along it at a slant slides along instead of sticking.
    auto slide = walk(mover, {7, 0, 7}, 1);
    EXPECT_TRUE(slide.hitWall);
    EXPECT_LT(furthestX_, 3 - kRadius);
    // Full speed along z would give 7 m, so sliding may lose little of it.
    EXPECT_GT(mover.position().z, 6.5f);
  }
}

TEST_F(CharacterMoverTest, does_not_squeeze_out_of_a_corner) {
  addFloor(world);
  addBox(world, {3.5f, 1.5f, 0}, {0.5f, 1.5f, 5});
  addBox(world, {0, 1.5f, 3.5f}, {5, 1.5f, 0.5f});
  CharacterMover mover(world, playerSettings(), standingAt({0, 0, 0}));
  float maxX = -1, maxZ = -1;
  for (int i = 0; i < 80; ++i) {
    // Each move pushes into both walls, and sliding along one leads into the other. The maxima are
    // taken every frame to catch a slip that is corrected later.
    mover.move({0.2f, -0.01f, 0.25f});
    maxX = std::max(maxX, mover.position().x);
    maxZ = std::max(maxZ, mover.position().z);
  }
  EXPECT_LT(maxX, 3 - kRadius);
  EXPECT_LT(maxZ, 3 - kRadius);
  EXPECT_GT(mover.position().x, 3 - kRadius - 0.05f);
  EXPECT_GT(mover.position().z, 3 - kRadius - 0.05f);
}

TEST_F(CharacterMoverTest, steps_up_ledges_up_to_its_step_height_and_no_higher) {
  struct Case {
    float height;
    bool climbs;
  };
  const Case cases[] = {{0.05f, true},  {0.15f, true},  {0.28f, true},
                        {0.33f, false}, {0.45f, false}, {1.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    for (float speed : {1.0f, 6.0f}) {
      SCOPED_TRACE(speed);
      PhysicsWorld w;
      addFloor(w);
      addBox(w, {5, c.height / 2, 0}, {3, c.height / 2, 3});  // near face at x = 2
      CharacterMover mover(w, playerSettings(), standingAt({0, 0, 0}));
      walk(mover, {}, 0.2f);
      // Reset after settling, so that only the walk towards the ledge is measured.
      highest_ = furthestX_ = -1e9f;
      walk(mover, {speed, 0, 0}, 5 / speed);  // ends in the middle of the ledge
      if (c.climbs) {
        EXPECT_NEAR(mover.footPosition().y, c.height, 0.02f);
        EXPECT_GT(mover.position().x, 3);
      } else {
        EXPECT_LT(highest_, 0.02f);
        // The face is at x = 2, so the centre should stop near 1.6.
        EXPECT_LT(furthestX_, 2 - kRadius + 0.01f);
      }
      EXPECT_TRUE(mover.isGrounded());
    }
  }
}

TEST_F(CharacterMoverTest, is_airborne_after_walking_off_an_edge_and_grounded_again_on_landing) {
  addFloor(world);
  addBox(world, {0, 1, 0}, {2, 1, 2});  // a 2 m block
  CharacterMover mover(world, playerSettings(), standingAt({0, 2, 0}));
  walk(mover, {}, 0.1f);
  ASSERT_TRUE(mover.isGrounded());
  bool wasAirborne = false;
  for (int i = 0; i < 80; ++i) {
    // One frame per call, so the state can be checked between frames while the fall speed carries
    // over.
    auto r = walk(mover, {4, 0, 0}, kDt);
    // Here the capsule is clear of the block's edge and its feet are well off the floor, so it can
    // touch neither. The flag proves that this stretch was really reached.
    if (mover.position().x > 2 + kRadius + 0.1f && mover.footPosition().y > 0.2f) {
      EXPECT_FALSE(r.grounded);
      wasAirborne = true;
    }
  }
  EXPECT_TRUE(wasAirborne);
  EXPECT_TRUE(mover.isGrounded());
  EXPECT_NEAR(mover.footPosition().y, 0, 0.02f);
}

TEST_F(CharacterMoverTest, jumping_leaves_the_ground_and_a_low_ceiling_cuts_the_jump) {
  addFloor(world);
  CharacterMover mover(world, playerSettings(), standingAt({0, 0, 0}));
  walk(mover, {}, 0.2f);
  // The floor is still closer than the step height, so following the ground must not pull an
  // upward move back down.
  auto up = mover.move({0, 0.1f, 0});
  EXPECT_FALSE(up.grounded);
  EXPECT_FALSE(up.hitCeiling);
  walk(mover, {}, 1);
  ASSERT_TRUE(mover.isGrounded());

  addBox(world, {0, kHeight + 0.5f + 0.3f, 0}, {3, 0.5f, 3});  // 0.3 m of headroom
  bool bumped = false;
  // Without the ceiling, eight frames from 5 m/s would rise about 0.78 m, so the 0.3 m of headroom
  // is what stops it.
  float vy = 5, highest = 0;
  for (int i = 0; i < 8; ++i) {
    vy -= kGravity * kDt;
    auto r = mover.move({0, vy * kDt, 0});
    bumped = bumped || r.hitCeiling;
    if (r.hitCeiling) vy = 0;
    highest = std::max(highest, mover.footPosition().y);
  }
  EXPECT_TRUE(bumped);
  EXPECT_LT(highest, 0.3f);
  EXPECT_GT(highest, 0.25f);
  walk(mover, {}, 1);
  EXPECT_TRUE(mover.isGrounded());
}

TEST_F(CharacterMoverTest, slides_down_ground_too_steep_to_stand_on) {
  addFloor(world);
  ColliderDesc d;  // a 60 degree face dropping towards +x, reaching the floor at x = 0
  // The face is 3.46 m high at x = -2 and 1.73 m at x = -1, so the capsule starts above it with
  // its feet at 2.5.
  d.shape = quad({-2, 2 * std::tan(60 * kDegToRad), -3}, {-2, 2 * std::tan(60 * kDegToRad), 3},
                 {0, 0, 3}, {0, 0, -3});
  world.addCollider(d);
  CharacterMover mover(world, playerSettings(), standingAt({-1, 2.5f, 0}));
  walk(mover, {}, 3);
  EXPECT_TRUE(mover.isGrounded());
  EXPECT_NEAR(mover.footPosition().y, 0, 0.03f);
  EXPECT_GT(mover.position().x, 0);
}

TEST_F(CharacterMoverTest, passes_through_what_it_ignores_or_what_its_mask_leaves_out) {
  struct Case {
    const char* name;
    bool ignorePair;
    uint32_t mask;
    bool passes;
  };
  const Case cases[] = {{"blocked", false, kAllLayers, false},
                        {"ignored pair", true, kAllLayers, true},
                        {"wall layer masked out", false, ~(1u << 5), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld w;
    addFloor(w);
    auto wall = addBox(w, {3, 1.5f, 0}, {0.1f, 1.5f, 5}, 0, 5);
    CharacterMover::Settings s = playerSettings();
    s.collideMask = c.mask;
    CharacterMover mover(w, s, standingAt({0, 0, 0}));
    // Needs the mover's collider, so the pair can only be set once the mover exists.
    if (c.ignorePair) w.ignoreCollision(mover.collider(), wall);
    walk(mover, {5, 0, 0}, 2);
    // Unhindered, 5 m/s for 2 s reaches x = 10; blocked, the centre stays near 2.5.
    EXPECT_EQ(mover.position().x > 5, c.passes);
  }
}

TEST_F(CharacterMoverTest, is_seen_by_casts_and_triggers_through_its_capsule) {
  addFloor(world);
  int owner = 0;
  CharacterMover::Settings s = playerSettings();
  s.layer = 8;
  s.user = &owner;
  s.userId = 42;
  CharacterMover mover(world, s, standingAt({0, 0, 0}));
  auto hit = world.raycast({-5, 1, 0}, {1, 0, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, mover.collider());
  EXPECT_EQ(hit->user, &owner);
  EXPECT_EQ(hit->userId, 42u);
  // Leaving out the mover's layer 8 makes the same ray miss.
  EXPECT_FALSE(world.raycast({-5, 1, 0}, {1, 0, 0}, 10, ~(1u << 8)));

  addTrigger(world, {4, 1, 0}, {1, 1, 1}, 100);
  std::vector<uint64_t> entered;
  // Sixty moves of 0.1 m carry the capsule right through the trigger, which spans x = 3 to 5. One
  // Enter is expected for the whole passage, not one per frame.
  for (int i = 0; i < 60; ++i) {
    mover.move({0.1f, -0.01f, 0});
    for (const TriggerEvent& e : world.step(kDt))
      if (e.kind == TriggerEvent::Kind::Enter) entered.push_back(e.otherUserId);
  }
  EXPECT_EQ(entered, std::vector<uint64_t>{42});
}

TEST_F(CharacterMoverTest, crouches_at_will_but_stands_up_only_where_there_is_room) {
  addFloor(world);
  addBox(world, {5, 1.5f + 0.5f, 0}, {2, 0.5f, 2});  // a 1.5 m high passage from x = 3
  CharacterMover mover(world, playerSettings(), standingAt({0, 0, 0}));
  walk(mover, {}, 0.2f);
  ASSERT_TRUE(mover.setHeight(1.0f));
  EXPECT_NEAR(mover.footPosition().y, 0, 0.02f);
  // The feet stay put, so the centre drops to half the new height.
  EXPECT_NEAR(mover.position().y, 0.5f, 0.02f);
  walk(mover, {3, 0, 0}, 2);
  ASSERT_GT(mover.position().x, 4);
  // At about x = 6 the ceiling is 1.5 m up: 1.8 does not fit, but 1.4 below does. A refusal leaves
  // the old height in force.
  EXPECT_FALSE(mover.setHeight(kHeight));
  EXPECT_NEAR(mover.settings().height, 1.0f, 1e-6f);
  EXPECT_TRUE(mover.setHeight(1.4f));
  walk(mover, {3, 0, 0}, 2);
  ASSERT_GT(mover.position().x, 8);
  EXPECT_TRUE(mover.setHeight(kHeight));
  EXPECT_NEAR(mover.footPosition().y, 0, 0.02f);
  EXPECT_FALSE(mover.setHeight(0.5f));  // below twice the radius
  // Covers the whole test: lack of headroom is an ordinary refusal and logs no error, whereas an
  // impossible height does.
  EXPECT_EQ(takeErrors().size(), 1u);
}

TEST_F(CharacterMoverTest, is_pushed_out_when_placed_partly_inside_something) {
  addFloor(world);
  addBox(world, {1, 1, 0}, {0.5f, 1, 3});  // a pillar from x = 0.5
  // Starts 0.2 m deep in the pillar and 0.2 m below the floor, so one move has to resolve both
  // overlaps.
  CharacterMover mover(world, playerSettings(), standingAt({0.3f, -0.2f, 0}));
  mover.move({0, -0.01f, 0});
  EXPECT_LT(mover.position().x, 0.5f - kRadius + 0.01f);
  EXPECT_GT(mover.footPosition().y, -0.02f);
  walk(mover, {}, 0.5f);
  EXPECT_TRUE(mover.isGrounded());
  EXPECT_NEAR(mover.footPosition().y, 0, 0.02f);
}

TEST_F(CharacterMoverTest, replaces_bad_settings_and_survives_its_world) {
  CharacterMover::Settings s;
  s.radius = -1;
  s.slopeLimit = 95;
  // Held by pointer so that the test can destroy the world before the mover.
  auto world2 = std::make_unique<PhysicsWorld>();
  auto mover = std::make_unique<CharacterMover>(*world2, s, Vec3{0, 5, 0});
  auto errors = takeErrors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(errors[0], HasSubstr("radius"));
  EXPECT_THAT(errors[1], HasSubstr("slopeLimit"));
  EXPECT_EQ(mover->settings().radius, CharacterMover::Settings{}.radius);

  world2.reset();
  auto r = mover->move({1, 0, 0});
  EXPECT_EQ(r.moved, Vec3{});
  EXPECT_THAT(takeErrors(), ::testing::ElementsAre(HasSubstr("world is gone")));
  // The destructor must not reach for the vanished world or report it a second time.
  mover.reset();
  EXPECT_THAT(takeErrors(), IsEmpty());
}

}  // namespace
