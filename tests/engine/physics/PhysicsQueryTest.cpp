/*
 * Casts rays and spheres, probes overlaps and sweeps colliders through small scenes built in code,
 * then compares the answers with distances worked out by hand or by sampling. The helpers of the
 * test scene header place the shapes, and the userId given to a collider ties a hit back to it.
 * Most tests share the fixture's `world`; a table whose cases would stand in each other's way
 * builds a fresh world per case. takeErrors() empties the captured log as it reads it, so an error
 * check covers just the calls made since the previous check, and moving one changes what it
 * counts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/physics/PhysicsTestScene.h"

using namespace outpost;
using namespace outpost::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Ids start at 1 because 0 is what the helpers give a collider without an id, and what several
// tests below use to mean that nothing was hit.
constexpr uint64_t kWall = 1, kTarget = 2, kBackstop = 3;

class PhysicsQuery : public PhysicsTest {};

struct OrderCase {
  const char* name;
  // The wall is 0.1 thick to each side, so at 5 it is met at 4.9, before the target's near side at
  // 9.5; at 15 it is met at 14.9, between the target and the backstop's face at 19.5.
  float wallX;     // the target stands at x = 10
  bool wallFirst;  // order of creation, which drives Bullet's own report order
  std::vector<uint64_t> expected;
};

TEST_F(PhysicsQuery, raycast_all_lists_every_collider_nearest_first_whatever_the_creation_order) {
  const OrderCase cases[] = {
      {"wall in front, created first", 5, true, {kWall, kTarget, kBackstop}},
      {"wall in front, created last", 5, false, {kWall, kTarget, kBackstop}},
      {"wall behind, created first", 15, true, {kTarget, kWall, kBackstop}},
      {"wall behind, created last", 15, false, {kTarget, kWall, kBackstop}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world per case keeps the previous case's wall out of the ray's way and gives the
    // creation order its full effect.
    PhysicsWorld w;
    auto wall = [&] { addBox(w, {c.wallX, 1, 0}, {0.1f, 2, 2}, kWall); };
    if (c.wallFirst) wall();
    addSphere(w, {10, 1, 0}, 0.5f, kTarget);
    addBox(w, {20, 1, 0}, {0.5f, 2, 2}, kBackstop);
    if (!c.wallFirst) wall();

    auto hits = w.raycastAll({0, 1, 0}, {1, 0, 0}, 100);
    EXPECT_EQ(ids(hits), c.expected);
    // Strictly less: the three surfaces lie metres apart, so equal distances would mean that one
    // collider was reported twice or measured wrongly.
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
    for (const PhysicsHit& h : hits) {
      EXPECT_NEAR(h.normal.x, -1, 1e-3f);
      // The ray starts at x = 0 and runs along +x, so the x of the hit point is the distance
      // itself.
      EXPECT_NEAR(h.point.x, h.distance, 1e-3f);
    }
    ASSERT_TRUE(w.raycast({0, 1, 0}, {1, 0, 0}, 100));
    // The single cast must agree with the front of the full list, whichever collider was created
    // first.
    EXPECT_EQ(w.raycast({0, 1, 0}, {1, 0, 0}, 100)->userId, c.expected.front());
  }
}

TEST_F(PhysicsQuery, rays_meet_boxes_at_their_faces_and_pass_by_boxes_they_do_not_enter) {
  constexpr uint64_t kBlock = 1, kTurned = 2, kPlate = 3;
  // The turned box, the cast into it and the normal expected from it share this one rotation, so
  // they can't drift apart.
  const Quat turn = Quat::euler(0, 30, 0);
  addBox(world, {0, 0, 0}, {1, 2, 0.9f}, kBlock);
  addBox(world, {10, 0, 10}, {1, 1, 1}, kTurned, 0, BodyType::Static, turn);
  addBox(world, {0, 0, 10}, {2, 2, 0.05f}, kPlate);
  struct Case {
    const char* name;
    Vec3 origin, direction;
    float length;
    // The loop takes the expected number of hits from this too: with 0, both kinds of cast must
    // come back empty.
    uint64_t expected;  // 0: nothing
    float distance;
    Vec3 normal;
  };
  // Distances are to the face, not the centre: from x = -5 to the block's face at x = -1 is 4. The
  // slanting ray covers 5 in x over a length of sqrt(34), so those 4 take 4/5 of it, about 4.66,
  // and it arrives at z = -0.6, inside the half depth of 0.9. The ray leaving a face's plane
  // drifts from z = -0.85 past -0.9 after 8 m and is at about -0.97 when it reaches x = -1. The
  // turned box's face is met 1 / cos 30, about 1.155, before its centre.
  const Case cases[] = {
      {"head on", {-5, 0, 0}, {1, 0, 0}, 50, kBlock, 4, {-1, 0, 0}},
      {"down onto the top", {0.5f, 10, 0.2f}, {0, -1, 0}, 50, kBlock, 8, {0, 1, 0}},
      {"slanting onto a side",
       {-5, 0, -3},
       {5, 0, 3},
       50,
       kBlock,
       4.0f * std::sqrt(34.0f) / 5,
       {-1, 0, 0}},
      {"along a face, 5 mm outside it", {-20, 0.5f, -0.905f}, {1, 0, 0}, 50, 0, 0, {}},
      {"along a face, 5 mm inside it", {-20, 0.5f, -0.895f}, {1, 0, 0}, 50, kBlock, 19, {-1, 0, 0}},
      {"leaving a face's plane well before the box",
       {-20, 0.5f, -0.85f},
       {1, 0, -0.00625f},
       50,
       0,
       0,
       {}},
      {"over the top by a centimetre", {-20, 2.01f, 0}, {1, 0, 0}, 50, 0, 0, {}},
      // Passing a turned box's top edge, dipping below the top's plane only beyond it.
      {"past an edge, nearly along the top",
       {9.6671f, 1.8114f, -10},
       {0.066704f, -0.038982f, 0.997011f},
       50,
       0,
       0,
       {}},
      {"short of the box", {-5, 0, 0}, {1, 0, 0}, 3.9f, 0, 0, {}},
      {"into a turned box",
       {10, 0, 5},
       {0, 0, 1},
       50,
       kTurned,
       5 - 1 / std::cos(30 * 3.14159265f / 180),
       turn * Vec3{0, 0, -1}},
      {"a thin plate", {0, 0, 5}, {0, 0, 1}, 50, kPlate, 4.95f, {0, 0, -1}},
      {"from inside a box, out through the next",
       {0, 0, 0},
       {0, 0, 1},
       50,
       kPlate,
       9.95f,
       {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto nearest = world.raycast(c.origin, c.direction, c.length);
    const auto all = world.raycastAll(c.origin, c.direction, c.length);
    // An assertion rather than an expectation, since the lines below dereference `nearest` when a
    // hit is expected.
    ASSERT_EQ(nearest.has_value(), c.expected != 0);
    if (!nearest) {
      EXPECT_THAT(all, IsEmpty());
      continue;
    }
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(nearest->userId, c.expected);
    // Only the front of the list is compared, because a ray may go on into a second box behind the
    // first.
    EXPECT_EQ(all.front().userId, c.expected);
    EXPECT_NEAR(nearest->distance, c.distance, 1e-3f);
    EXPECT_NEAR(all.front().distance, c.distance, 1e-3f);
    EXPECT_NEAR(distance(nearest->normal, c.normal), 0, 1e-3f);
    // The direction is normalised here because the table holds some that aren't of unit length,
    // while distances are in metres.
    EXPECT_NEAR(distance(nearest->point, c.origin + c.direction.normalized() * c.distance), 0,
                1e-3f);
  }
}

// Whether `p` lies inside the box deeper than `depth` metres, and how far outside it is.
struct BoxProbe {
  Vec3 center, half;
  Quat rotation;
  // Undoing the rotation about the centre turns the box upright, so both tests below compare each
  // axis with its half extent alone.
  Vec3 local(Vec3 p) const { return rotation.inverse() * (p - center); }
  // With a depth of 0 this means strictly inside; a point exactly on a face doesn't count.
  bool deepInside(Vec3 p, float depth) const {
    const Vec3 l = local(p);
    return std::fabs(l.x) < half.x - depth && std::fabs(l.y) < half.y - depth &&
           std::fabs(l.z) < half.z - depth;
  }
  float outside(Vec3 p) const {
    const Vec3 l = local(p);
    // An axis on which the point lies within the box adds nothing, so the result is the distance
    // to the nearest face, edge or corner, and 0 inside. A point 3 past one face and 4 past its
    // neighbour is 5 away.
    const Vec3 d{std::max(std::fabs(l.x) - half.x, 0.0f), std::max(std::fabs(l.y) - half.y, 0.0f),
                 std::max(std::fabs(l.z) - half.z, 0.0f)};
    return d.length();
  }
};

TEST_F(PhysicsQuery, raycast_all_finds_every_box_a_ray_enters_and_no_other_nearest_first) {
  // A field of upright and turned boxes, and rays checked point by point along their length.
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> across(-20, 20), half(0.05f, 2), height(0, 4), turn(0, 90);
  std::vector<BoxProbe> boxes;
  for (int i = 0; i < 60; ++i) {
    // Braces evaluate their values from left to right, so the random draws come in a fixed order;
    // as function arguments in parentheses their order would be up to the compiler. Every third
    // box, starting with the first, stays upright.
    BoxProbe b{{across(rng), height(rng), across(rng)},
               {half(rng), half(rng), half(rng)},
               Quat::euler(0, i % 3 ? turn(rng) : 0, 0)};
    addBox(world, b.center, b.half, uint64_t(i + 1), 0, BodyType::Static, b.rotation);
    boxes.push_back(b);
  }
  // The step doubles as the tolerance: a box counts as surely entered once a sample lies more than
  // 2 cm inside it, and as approached when a sample comes within 2 cm. The smallest half extent,
  // 0.05, still leaves room for such a sample.
  constexpr float kLength = 40, kStep = 0.02f;
  std::uniform_real_distribution<float> around(0, 360), rise(-0.3f, 0.3f);
  for (int r = 0; r < 60; ++r) {
    SCOPED_TRACE(r);
    const Vec3 origin{across(rng), height(rng), across(rng)};
    const Vec3 flat = Quat::euler(0, around(rng), 0) * Vec3::forward();
    // Unit length makes `t` below a distance in metres, comparable with kLength and with the
    // spacing of the samples.
    const Vec3 dir = Vec3{flat.x, rise(rng), flat.z}.normalized();
    const std::vector<PhysicsHit> hits = world.raycastAll(origin, dir, kLength);
    // Less or equal, unlike the hand-built scene above, as random boxes may overlap and be met at
    // nearly the same distance.
    for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);
    const auto nearest = world.raycast(origin, dir, kLength);
    ASSERT_EQ(nearest.has_value(), !hits.empty());
    if (nearest) {
      EXPECT_EQ(nearest->userId, hits.front().userId);
    }
    for (std::size_t b = 0; b < boxes.size(); ++b) {
      const BoxProbe& box = boxes[b];
      // Box b was given the id b + 1 when it was added.
      const auto found = std::find_if(hits.begin(), hits.end(),
                                      [&](const PhysicsHit& h) { return h.userId == b + 1; });
      bool entered = false, near = false;
      for (float t = 0; t <= kLength && !entered; t += kStep) {
        // A ray that starts inside a box is not required to report it, so such a box is left out
        // by the first half of the condition.
        entered = !box.deepInside(origin, 0) && box.deepInside(origin + dir * t, kStep);
        near = near || box.outside(origin + dir * t) < kStep;
      }
      // The check runs one way only. A ray that clips a corner by less than the step may be
      // reported or not, as sampling can't settle it; a reported box must still pass the checks
      // that follow.
      if (entered) {
        EXPECT_NE(found, hits.end()) << "box " << b + 1 << " was entered but not reported";
      }
      if (found == hits.end()) continue;
      EXPECT_TRUE(near) << "box " << b + 1 << " was reported but the ray never came near it";
      // Together with the next line this pins the hit point to the surface, to within a millimetre
      // on either side.
      EXPECT_NEAR(box.outside(found->point), 0, 1e-3f) << "box " << b + 1;
      EXPECT_FALSE(box.deepInside(found->point, 1e-3f)) << "box " << b + 1;
    }
  }
}

TEST_F(PhysicsQuery, queries_see_a_level_that_keeps_changing_as_it_is_now) {
  // A grid of crates; each is looked for by a ray straight down onto its middle and by a small
  // overlap there, after each change of the level.
  struct Crate {
    ColliderHandle handle;
    Vec3 at;
    bool present = true;
  };
  std::vector<Crate> crates;
  auto add = [&](Vec3 at) {
    // The size is read before the crate is pushed, so the crate at index i carries the id i + 1,
    // which the check relies on.
    crates.push_back({addBox(world, at, {0.4f, 0.4f, 0.4f}, crates.size() + 1), at});
  };
  // Goes over all crates ever added, gone ones included, so it notices both a crate that is no
  // longer found and one that lingers after its removal.
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    for (std::size_t i = 0; i < crates.size(); ++i) {
      const Crate& c = crates[i];
      // Starting 5 above the middle and ending 5 below it, the ray meets the top, 0.4 up, after
      // 4.6. Crates stand 3 apart and lifted ones hang at y = 20, so no other crate is within
      // reach of the ray or the overlap.
      const auto hit = world.raycast(c.at + Vec3{0, 5, 0}, {0, -1, 0}, 10);
      const auto overlaps = world.overlapSphere(c.at, 0.1f);
      if (c.present) {
        ASSERT_TRUE(hit) << "crate " << i + 1;
        EXPECT_EQ(hit->userId, i + 1);
        EXPECT_NEAR(hit->distance, 4.6f, 1e-3f);
        EXPECT_THAT(overlaps, ElementsAre(c.handle));
      } else {
        EXPECT_FALSE(hit) << "crate " << i + 1;
        EXPECT_THAT(overlaps, IsEmpty());
      }
    }
  };
  for (int i = 0; i < 100; ++i) add({float(i % 10) * 3, 0, float(i / 10) * 3});
  check("built");
  // The three loops with stride 3, starting at 0, 1 and 2, split the first hundred crates into 34
  // removed, 33 lifted and 33 switched off, without a crate in two groups.
  for (int i = 0; i < 100; i += 3) {
    world.removeCollider(crates[i].handle);
    crates[i].present = false;
  }
  check("every third removed");
  // These stand from z = 40 on, clear of the first grid, which ends at z = 27, so the places of
  // removed crates must stay empty.
  for (int i = 0; i < 150; ++i) add({float(i % 10) * 3, 0, 40 + float(i / 10) * 3});
  check("half as many again added");
  for (int i = 1; i < 100; i += 3) {
    // The recorded position has to change along with the pose, because the check aims its ray and
    // its overlap by it.
    crates[i].at.y = 20;
    world.setPose(crates[i].handle, crates[i].at, {});
  }
  world.step(PhysicsWorld::kFixedStep);
  check("some lifted");
  for (int i = 2; i < 100; i += 3) {
    world.setEnabled(crates[i].handle, false);
    crates[i].present = false;
  }
  // Thirty moves of 0.3 carry each lifted crate 9 m, three grid places, in small steps with the
  // world stepped after each one, unlike the single jump above.
  for (int frame = 0; frame < 30; ++frame) {
    for (int i = 1; i < 100; i += 3) {
      crates[i].at.x += 0.3f;
      world.setPose(crates[i].handle, crates[i].at, {});
    }
    world.step(PhysicsWorld::kFixedStep);
  }
  check("some switched off and the lifted ones carried along");
  EXPECT_THAT(takeErrors(), IsEmpty());
}

TEST_F(PhysicsQuery, a_ray_through_a_closed_mesh_reports_it_once_at_the_face_it_enters) {
  // A 2 m cube as twelve triangles, centred at x = 5.
  std::vector<Vec3> v;
  // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5, binary 101,
  // is (1, -1, 1). The index list below depends on this numbering.
  for (int i = 0; i < 8; ++i)
    v.push_back({i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f});
  std::vector<uint32_t> idx = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                               2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
  ColliderDesc d;
  d.shape = ColliderShape::mesh(v, idx);
  d.position = {5, 0, 0};
  d.userId = kTarget;
  ASSERT_TRUE(world.addCollider(d));

  // The entry face at x = 4 is split along the diagonal y = z. With y = 0.2 and z = 0.1 the ray
  // passes beside that seam and meets one triangle there. The far face at x = 6 must not add a
  // second hit.
  auto hits = world.raycastAll({0, 0.2f, 0.1f}, {1, 0, 0}, 20);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].distance, 4, 1e-3f);
}

TEST_F(PhysicsQuery, layer_masks_choose_what_casts_and_overlaps_find) {
  addBox(world, {5, 0, 0}, {0.1f, 1, 1}, kWall, 3);
  addSphere(world, {10, 0, 0}, 0.5f, kTarget, 5);
  struct Case {
    uint32_t mask;
    std::vector<uint64_t> expected;
  };
  // Bit n of a mask lets layer n through. The wall is on layer 3 and the target on layer 5, so 1
  // << 4 names a layer without colliders and 0 names no layer; both find nothing.
  const Case cases[] = {
      {kAllLayers, {kWall, kTarget}},
      {1u << 5, {kTarget}},
      {1u << 3, {kWall}},
      {(1u << 3) | (1u << 5), {kWall, kTarget}},
      {1u << 4, {}},
      {0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(ids(world.raycastAll({0, 0, 0}, {1, 0, 0}, 50, c.mask)), c.expected);
    auto nearest = world.raycast({0, 0, 0}, {1, 0, 0}, 50, c.mask);
    auto sphere = world.sphereCast({0, 0, 0}, 0.2f, {1, 0, 0}, 50, c.mask);
    ASSERT_EQ(nearest.has_value(), !c.expected.empty());
    ASSERT_EQ(sphere.has_value(), !c.expected.empty());
    if (nearest) {
      EXPECT_EQ(nearest->userId, c.expected.front());
    }
    if (sphere) {
      EXPECT_EQ(sphere->userId, c.expected.front());
    }
    // The probe reaches from x = 4.5 to 10.5 and so touches both shapes, leaving the mask alone to
    // decide the count.
    EXPECT_EQ(world.overlapSphere({7.5f, 0, 0}, 3, c.mask).size(), c.expected.size());
  }
}

TEST_F(PhysicsQuery, triggers_are_found_only_when_a_query_asks_for_them) {
  // The trigger stands in front of the target, so a query that wrongly counted it would answer
  // with kWall.
  addTrigger(world, {3, 0, 0}, {0.5f, 1, 1}, kWall);
  addSphere(world, {10, 0, 0}, 0.5f, kTarget);
  const Vec3 o{0, 0, 0}, x{1, 0, 0};

  // No trigger argument is given in this block, so it pins down the default, which is to pass
  // triggers over.
  EXPECT_EQ(ids(world.raycastAll(o, x, 50)), std::vector<uint64_t>{kTarget});
  EXPECT_EQ(world.raycast(o, x, 50)->userId, kTarget);
  EXPECT_EQ(world.linecast(o, {20, 0, 0})->userId, kTarget);
  EXPECT_EQ(world.sphereCast(o, 0.3f, x, 50)->userId, kTarget);
  EXPECT_THAT(world.overlapSphere({3, 0, 0}, 0.2f), IsEmpty());

  const auto in = TriggerQuery::Include;
  EXPECT_EQ(ids(world.raycastAll(o, x, 50, kAllLayers, in)),
            (std::vector<uint64_t>{kWall, kTarget}));
  EXPECT_EQ(world.raycast(o, x, 50, kAllLayers, in)->userId, kWall);
  EXPECT_EQ(world.linecast(o, {20, 0, 0}, kAllLayers, in)->userId, kWall);
  EXPECT_EQ(world.sphereCast(o, 0.3f, x, 50, kAllLayers, in)->userId, kWall);
  EXPECT_EQ(world.overlapSphere({3, 0, 0}, 0.2f, kAllLayers, in).size(), 1u);
}

TEST_F(PhysicsQuery, a_ray_ignores_the_collider_it_starts_in_and_the_one_it_is_told_to_skip) {
  auto self = addBox(world, {0, 0, 0}, {0.5f, 1, 0.5f}, kWall);
  auto target = addSphere(world, {5, 0, 0}, 0.5f, kTarget);
  addBox(world, {9, 0, 0}, {0.5f, 1, 0.5f}, kBackstop);

  // Nothing is named to skip here: the ray starts within the first box, which alone keeps that box
  // out of the list.
  EXPECT_EQ(ids(world.raycastAll({0, 0, 0}, {1, 0, 0}, 20)),
            (std::vector<uint64_t>{kTarget, kBackstop}));
  // From x = -3 the ray would meet the first box at 2.5, so here it is the handle that takes it
  // out. The next check skips a collider in the middle and must keep those on both sides.
  EXPECT_EQ(
      world.raycast({-3, 0, 0}, {1, 0, 0}, 20, kAllLayers, TriggerQuery::Ignore, self)->userId,
      kTarget);
  EXPECT_EQ(
      ids(world.raycastAll({-3, 0, 0}, {1, 0, 0}, 20, kAllLayers, TriggerQuery::Ignore, target)),
      (std::vector<uint64_t>{kWall, kBackstop}));
}

TEST_F(PhysicsQuery, casts_measure_along_the_direction_whatever_its_length) {
  addBox(world, {5, 0, 0}, {0.5f, 1, 1}, kWall);
  // The same cast with three direction lengths must give the same answer. If distances were
  // counted in multiples of the direction, 4.5 m would come out as 450 for a length of 0.01.
  for (float length : {0.01f, 1.0f, 7.0f}) {
    SCOPED_TRACE(length);
    auto ray = world.raycast({0, 0, 0}, Vec3{1, 0, 0} * length, 10);
    ASSERT_TRUE(ray);
    EXPECT_NEAR(ray->distance, 4.5f, 1e-3f);
    auto sphere = world.sphereCast({0, 0, 0}, 0.5f, Vec3{1, 0, 0} * length, 10);
    ASSERT_TRUE(sphere);
    // The centre stops one radius short of the face: 4.5 - 0.5 = 4. The wider tolerance allows for
    // Bullet's collision margin.
    EXPECT_NEAR(sphere->distance, 4.0f, 0.02f);
  }
  // Too short, zero-length and backwards casts find nothing, quietly.
  EXPECT_FALSE(world.raycast({0, 0, 0}, {1, 0, 0}, 4.4f));
  // A zero direction, as from a linecast between equal points, is an ordinary miss and logs
  // nothing, unlike the unusable numbers further down.
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 0}, 10));
  EXPECT_FALSE(world.raycast({0, 0, 0}, {-1, 0, 0}, 10));
  EXPECT_FALSE(world.linecast({0, 0, 0}, {0, 0, 0}));
  EXPECT_FALSE(world.linecast({0, 0, 0}, {4.4f, 0, 0}));
  EXPECT_NEAR(world.linecast({0, 0, 0}, {4.6f, 0, 0})->distance, 4.5f, 1e-3f);
  // An infinite length is accepted and means no limit, whereas NaN is refused.
  EXPECT_NEAR(world.raycast({0, 0, 0}, {1, 0, 0}, INFINITY)->distance, 4.5f, 1e-3f);
  // Shows that the casts above were quiet and also empties the log, so that the count at the end
  // belongs to the four refused calls alone.
  EXPECT_THAT(takeErrors(), IsEmpty());

  EXPECT_FALSE(world.raycast({NAN, 0, 0}, {1, 0, 0}, 10));
  EXPECT_THAT(world.raycastAll({0, 0, 0}, {1, 0, 0}, NAN), IsEmpty());
  EXPECT_FALSE(world.sphereCast({0, 0, 0}, -1, {1, 0, 0}, 10));
  EXPECT_THAT(world.overlapSphere({0, 0, 0}, 0), IsEmpty());
  EXPECT_EQ(takeErrors().size(), 4u);
}

TEST_F(PhysicsQuery, sphere_cast_meets_what_its_radius_reaches_and_reports_centre_travel) {
  addBox(world, {5, 0, 0}, {0.5f, 0.5f, 0.5f}, kWall);  // faces at x = 4.5, y and z = +-0.5
  struct Case {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    bool hits;
    float distance;  // travel of the centre to the hit
  };
  // In the grazing case the centre passes 0.3 above the box's edge at (4.5, 0.5). It touches when
  // sqrt(0.25 - 0.09) = 0.4 short of it in x, at 4.1. At a height of 1.05 the gap of 0.55 is more
  // than the radius. A sphere that starts in the box is let out freely, but moving deeper is a hit
  // at distance 0.
  const Case cases[] = {
      {"head on", {0, 0, 0}, {1, 0, 0}, true, 4.0f},
      {"off centre: a ray would miss, the sphere grazes", {0, 0.8f, 0}, {1, 0, 0}, true, 4.1f},
      {"passes above", {0, 1.05f, 0}, {1, 0, 0}, false, 0},
      {"going away", {0, 0, 0}, {-1, 0, 0}, false, 0},
      {"starting in it, moving out", {4.6f, 0, 0}, {-1, 0, 0}, false, 0},
      {"starting in it, moving deeper", {4.2f, 0, 0}, {1, 0, 0}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = world.sphereCast(c.origin, 0.5f, c.direction, 10);
    ASSERT_EQ(hit.has_value(), c.hits);
    if (!hit) continue;
    EXPECT_EQ(hit->userId, kWall);
    // Bullet rounds box edges by its collision margin, a few centimetres.
    EXPECT_NEAR(hit->distance, c.distance, 0.03f);
    // The normal faces against the motion even when the sphere starts in contact, so a caller can
    // push back along it.
    EXPECT_LT(dot(hit->normal, c.direction), 0);
  }
  auto head = world.sphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, 10);
  // The point is where the surfaces meet, on the box's face, and not where the centre stops, at x
  // = 4.
  EXPECT_NEAR(head->point.x, 4.5f, 0.02f);
}

TEST_F(PhysicsQuery, overlap_sphere_finds_what_it_touches_or_sits_inside_in_handle_order) {
  auto far = addBox(world, {10, 0, 0}, {0.5f, 0.5f, 0.5f}, 1);
  auto big = addBox(world, {0, 0, 0}, {3, 3, 3}, 2);  // the probe sits wholly inside it
  auto near = addSphere(world, {1.5f, 0, 0}, 0.5f, 3);
  auto beside = addSphere(world, {0, 0, 2.2f}, 0.5f, 4);

  // The nearest points are 1.0 away for `near` and 1.7 for `beside`, so a radius of 1.2 takes in
  // the first and 1.8 both. ElementsAre also checks the order, which here is that of creation.
  EXPECT_THAT(world.overlapSphere({0, 0, 0}, 1.2f), ElementsAre(big, near));
  EXPECT_THAT(world.overlapSphere({0, 0, 0}, 1.8f), ElementsAre(big, near, beside));
  EXPECT_THAT(world.overlapSphere({0, 0, 0}, 1.8f, kAllLayers, TriggerQuery::Ignore, big),
              ElementsAre(near, beside));
  // The box's face is at z = 0.5, 0.4 from the probe's centre, so a radius of 0.6 reaches it
  // although the centre lies outside.
  EXPECT_THAT(world.overlapSphere({10, 0, 0.9f}, 0.6f), ElementsAre(far));
  EXPECT_THAT(world.overlapSphere({10, 0, 0.9f}, 0.6f), ::testing::Not(::testing::Contains(big)));
}

TEST_F(PhysicsQuery, colliders_are_placed_by_position_rotation_scale_and_centre) {
  struct Case {
    const char* name;
    ColliderDesc desc;
    Vec3 origin, direction;
    float distance;
  };
  auto box = [](Vec3 half, Quat rotation, Vec3 scale, Vec3 center) {
    ColliderDesc d;
    d.shape = ColliderShape::box(half);
    d.position = {0, 0, 0};
    d.rotation = rotation;
    d.scale = scale;
    d.center = center;
    return d;
  };
  auto capsule = [](Quat rotation) {
    ColliderDesc d;
    d.shape = ColliderShape::capsule(0.5f, 3);
    d.rotation = rotation;
    return d;
  };
  // Scale and rotation apply to the centre offset as well as to the shape. An offset of 1 scaled
  // by 2 puts the middle at y = 2 with a half height of 1, so the top is at 3 and the ray from 10
  // travels 7. Turning (0, 2, 0) by 90 degrees about z moves the middle to x = -2, with its face
  // at -2.5. A capsule's height includes its caps: 3 high means a top at 1.5, and at y = 1.3 the
  // cap is 0.4 wide to each side, giving 4.6.
  const Case cases[] = {
      {"plain box", box({2, 1, 0.1f}, {}, Vec3::one(), {}), {-5, 0, 0}, {1, 0, 0}, 3},
      {"yawed 90 degrees",
       box({2, 1, 0.1f}, Quat::euler(0, 90, 0), Vec3::one(), {}),
       {-5, 0, 0},
       {1, 0, 0},
       4.9f},
      // Only a rotation that turns the same way as Quat's puts the long side under the ray.
      {"yawed 30 degrees like Quat",
       box({2, 0.5f, 0.1f}, Quat::euler(0, 30, 0), Vec3::one(), {}),
       Quat::euler(0, 30, 0) * Vec3{1.5f, 0, 0} + Vec3{0, 5, 0},
       {0, -1, 0},
       4.5f},
      {"scaled along x", box({2, 1, 0.1f}, {}, {2, 1, 1}, {}), {-5, 0, 0}, {1, 0, 0}, 1},
      {"centre offset, scaled",
       box({0.5f, 0.5f, 0.5f}, {}, {2, 2, 2}, {0, 1, 0}),
       {0, 10, 0},
       {0, -1, 0},
       7},
      {"centre offset, rotated",
       box({0.5f, 0.5f, 0.5f}, Quat::euler(0, 0, 90), Vec3::one(), {0, 2, 0}),
       {-10, 0, 0},
       {1, 0, 0},
       7.5f},
      {"capsule stands on y", capsule({}), {0, 10, 0}, {0, -1, 0}, 8.5f},
      {"capsule from the side", capsule({}), {-5, 0.5f, 0}, {1, 0, 0}, 4.5f},
      {"capsule cap from the side", capsule({}), {-5, 1.3f, 0}, {1, 0, 0}, 4.6f},
      {"capsule lying along z", capsule(Quat::euler(90, 0, 0)), {0, 0, -10}, {0, 0, 1}, 8.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The shapes lie at or around the origin, so sharing a world would let one case block the ray
    // of the next.
    PhysicsWorld w;
    ASSERT_TRUE(w.addCollider(c.desc));
    auto hit = w.raycast(c.origin, c.direction, 50);
    ASSERT_TRUE(hit);
    // Rays meet rounded shapes by iteration, to within a couple of millimetres.
    EXPECT_NEAR(hit->distance, c.distance, 2e-3f);
  }
}

TEST_F(PhysicsQuery, moving_resizing_and_disabling_a_collider_shows_in_the_next_query) {
  auto c = addBox(world, {5, 0, 0}, {0.5f, 0.5f, 0.5f}, kWall);
  // Reports a miss as -1, which no real hit can give, so one helper serves for both outcomes.
  auto distance = [&] {
    auto hit = world.raycast({0, 0, 0}, {1, 0, 0}, 50);
    return hit ? hit->distance : -1.0f;
  };
  EXPECT_NEAR(distance(), 4.5f, 1e-3f);
  // No step() follows any of the changes in this test: each query has to see the new state at
  // once.
  world.setPose(c, {8, 0, 0}, {});
  EXPECT_NEAR(distance(), 7.5f, 1e-3f);
  EXPECT_NEAR(world.position(c).x, 8, 1e-5f);
  // The half extent of 0.5 becomes 2, which moves the face from 7.5 to 6.
  world.setScale(c, {4, 1, 1});
  EXPECT_NEAR(distance(), 6.0f, 1e-3f);
  // The earlier scale stays in force when the shape is replaced, so a radius of 1 becomes 4 and
  // the near side lies at 8 - 4.
  world.setShape(c, ColliderShape::sphere(1));
  EXPECT_NEAR(distance(), 4.0f, 1e-3f);  // the largest scale axis sizes a sphere
  world.setEnabled(c, false);
  EXPECT_LT(distance(), 0);
  EXPECT_THAT(world.overlapSphere({8, 0, 0}, 1), IsEmpty());
  world.setEnabled(c, true);
  // Switching the collider off and on again keeps its pose, shape and scale.
  EXPECT_NEAR(distance(), 4.0f, 1e-3f);
  world.setLayer(c, 7);
  EXPECT_FALSE(world.raycast({0, 0, 0}, {1, 0, 0}, 50, ~(1u << 7)));
  EXPECT_THAT(takeErrors(), IsEmpty());
}

TEST_F(PhysicsQuery, a_removed_collider_handle_is_refused_even_after_its_slot_is_reused) {
  auto old = addBox(world, {5, 0, 0}, {0.5f, 0.5f, 0.5f}, kWall);
  world.removeCollider(old);
  auto reused = addBox(world, {5, 0, 0}, {0.5f, 0.5f, 0.5f}, kTarget);
  // The slot is the same while the handles differ, so comparing slots alone would mistake the old
  // handle for the new collider.
  EXPECT_EQ(reused.slot, old.slot);
  EXPECT_NE(reused, old);
  EXPECT_FALSE(world.contains(old));
  EXPECT_EQ(world.colliderCount(), 1u);
  EXPECT_THAT(takeErrors(), IsEmpty());

  // Each call through the stale handle ends with one error line and leaves the new collider be.
  world.setPose(old, {0, 0, 0}, {});
  world.removeCollider(old);
  world.applyImpulse(old, {1, 0, 0});
  // Reads through a stale handle give zero values instead of the data of the collider now in the
  // slot.
  EXPECT_EQ(world.position(old), Vec3{});
  EXPECT_EQ(world.userId(old), 0u);
  world.removeCollider(ColliderHandle{});
  world.removeCollider(ColliderHandle{999, 1});
  auto errors = takeErrors();
  // Five calls through the old handle, one through an empty handle and one through a slot that was
  // never filled make seven, in the order of the calls.
  ASSERT_EQ(errors.size(), 7u);
  EXPECT_THAT(errors[0], HasSubstr("PhysicsWorld::setPose"));
  EXPECT_EQ(world.raycast({0, 0, 0}, {1, 0, 0}, 50)->collider, reused);
}

TEST_F(PhysicsQuery, unusable_collider_descriptions_are_refused_with_one_error_line) {
  auto base = [] {
    ColliderDesc d;
    d.shape = ColliderShape::box({1, 1, 1});
    return d;
  };
  struct Case {
    const char* name;
    ColliderDesc desc;
    const char* says;
  };
  std::vector<Case> cases;
  // Each case spoils one thing in a description that is otherwise usable, so the single error line
  // can be put down to that change.
  auto add = [&](const char* name, auto change, const char* says) {
    ColliderDesc d = base();
    change(d);
    cases.push_back({name, d, says});
  };
  add(
      "layer 32", [](ColliderDesc& d) { d.layer = 32; }, "layer 32");
  add(
      "negative layer", [](ColliderDesc& d) { d.layer = -1; }, "layer -1");
  add(
      "flat box", [](ColliderDesc& d) { d.shape.halfExtents.y = 0; }, "half extents");
  add(
      "sphere without radius", [](ColliderDesc& d) { d.shape = ColliderShape::sphere(0); },
      "radius");
  // A capsule must be at least as high as its two caps, 2 for a radius of 1, so 1.5 is too short.
  add(
      "short capsule", [](ColliderDesc& d) { d.shape = ColliderShape::capsule(1, 1.5f); },
      "height");
  // Three vertices allow the indices 0 to 2.
  add(
      "mesh index past the end",
      [](ColliderDesc& d) {
        d.shape = ColliderShape::mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3});
      },
      "index 3");
  add(
      "half a triangle",
      [](ColliderDesc& d) {
        d.shape = ColliderShape::mesh({{0, 0, 0}, {1, 0, 0}}, {0, 1});
      },
      "whole triangles");
  add(
      "dynamic mesh",
      [](ColliderDesc& d) {
        d.shape = quad({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1});
        d.type = BodyType::Dynamic;
      },
      "mesh");
  add(
      "trigger mesh",
      [](ColliderDesc& d) {
        d.shape = quad({0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1});
        d.trigger = true;
      },
      "mesh");
  add(
      "dynamic trigger",
      [](ColliderDesc& d) {
        d.trigger = true;
        d.type = BodyType::Dynamic;
      },
      "trigger");
  add(
      "weightless body",
      [](ColliderDesc& d) {
        d.type = BodyType::Dynamic;
        d.body.mass = 0;
      },
      "mass");
  add(
      "over-bouncy body",
      [](ColliderDesc& d) {
        d.type = BodyType::Dynamic;
        d.body.restitution = 1.5f;
      },
      "restitution");
  add(
      "zero scale",
      [](ColliderDesc& d) {
        d.scale = {1, 0, 1};
      },
      "scale");
  add(
      "position not a number", [](ColliderDesc& d) { d.position.x = NAN; }, "not a number");

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(world.addCollider(c.desc));
    // Reading the lines inside the loop clears them for the next case; otherwise the count of one
    // would fail from the second case on.
    auto errors = takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(c.says));
  }
  // A refusal leaves nothing behind in the world.
  EXPECT_EQ(world.colliderCount(), 0u);
}

TEST_F(PhysicsQuery, a_collider_sweeping_its_own_shape_obeys_its_layers_and_ignored_pairs) {
  ColliderDesc d;
  d.shape = ColliderShape::sphere(0.5f);
  d.type = BodyType::Kinematic;
  d.layer = 2;
  auto ball = world.addCollider(d);
  auto wall = addBox(world, {5, 0, 0}, {0.1f, 2, 2}, kWall, 4);
  addBox(world, {8, 0, 0}, {0.1f, 2, 2}, kBackstop, 6);
  // Sweeps the ball's shape from the origin to x = 20 and gives the id of the first collider met,
  // or 0 for none. With the wall passed over, the backstop at x = 8 shows that the sweep goes on
  // behind it.
  auto first = [&] {
    auto hit = world.sweepCollider(ball, {0, 0, 0}, {20, 0, 0});
    return hit ? hit->userId : 0;
  };
  EXPECT_EQ(first(), kWall);
  // The wall's face is at 4.9 and the ball's radius 0.5, so its centre travels 4.4.
  EXPECT_NEAR(world.sweepCollider(ball, {0, 0, 0}, {20, 0, 0})->distance, 4.4f, 0.01f);
  world.setLayersCollide(2, 4, false);
  // Asked with the layers swapped, since the setting holds both ways. The same goes for ignored
  // pairs below, which are set as ball and wall, asked the other way round and undone in that
  // order too.
  EXPECT_FALSE(world.layersCollide(4, 2));
  EXPECT_EQ(first(), kBackstop);
  world.setLayersCollide(2, 4, true);
  EXPECT_EQ(first(), kWall);
  world.ignoreCollision(ball, wall);
  EXPECT_TRUE(world.isIgnoringCollision(wall, ball));
  EXPECT_EQ(first(), kBackstop);
  world.ignoreCollision(wall, ball, false);
  EXPECT_EQ(first(), kWall);
  // Plain queries do not care about the matrix.
  world.setLayersCollide(0, 4, false);
  EXPECT_EQ(world.raycast({0, 0, 0}, {1, 0, 0}, 20)->userId, kWall);
  // A shape resting against the wall can leave it.
  EXPECT_FALSE(world.sweepCollider(ball, {4.4f, 0, 0}, {0, 0, 0}));
}

}  // namespace

TEST_F(PhysicsQuery, a_full_world_refuses_the_next_collider_with_one_error_line_and_goes_on) {
  // The argument is the number of colliders the world can hold.
  PhysicsWorld small(3);
  std::vector<ColliderHandle> pebbles;
  // The pebbles lie at y = -5, out of the way of the ray cast along y = 0 at the end.
  for (int i = 0; i < 3; ++i)
    pebbles.push_back(addBox(small, {float(i), -5, 0}, {0.1f, 0.1f, 0.1f}));
  ASSERT_TRUE(pebbles.back());
  EXPECT_THAT(takeErrors(), IsEmpty());

  EXPECT_FALSE(addBox(small, {5, 0, 0}, {0.5f, 0.5f, 0.5f}, kWall));
  auto errors = takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("PhysicsWorld::addCollider"));
  // The refused box has neither taken a place nor pushed out one of the pebbles.
  EXPECT_EQ(small.colliderCount(), 3u);

  // A freed place takes the next one, and the world answers as before.
  small.removeCollider(pebbles.front());
  auto wall = addBox(small, {5, 0, 0}, {0.5f, 0.5f, 0.5f}, kWall);
  ASSERT_TRUE(wall);
  EXPECT_EQ(small.raycast({0, 0, 0}, {1, 0, 0}, 50)->collider, wall);
  EXPECT_THAT(takeErrors(), IsEmpty());
}
