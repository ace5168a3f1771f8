// Collider components, the physics system's queries and trigger entries, and rigid bodies, on
// real Bullet through the engine's frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

namespace outpost {

// Counts what enters the trigger on its object, by object name.
class EntryCounter : public Component {
 public:
  // Names in order of arrival; a second entry by the same object adds its name again, which is how
  // a repeat shows up in the tests.
  std::vector<std::string> entered;
  void onTriggerEnter(Collider& other) override { entered.push_back(other.object().name()); }
  static void describe(TypeBuilder<EntryCounter>&) {}
};
OUTPOST_COMPONENT(EntryCounter);

namespace {

// Gives each test a physics system installed in the fixture's world, plus helpers that build box
// objects and read back ray hits by name. Tests that loop over cases build their own World
// instead, so nothing carries over between cases.
class PhysicsComponentTest : public testing::EngineFixture {
 protected:
  // The fixture base is built before this member, so the world already exists when the system is
  // installed in it.
  PhysicsComponentTest() : physics(PhysicsSystem::install(world)) {}

  // Size is the full edge length, not the half extent: a floor of height 1 centred at y = -0.5 has
  // its top at y = 0. The reference belongs to the new object and goes with it when the object is
  // destroyed.
  BoxCollider& box(const std::string& name, Vec3 position, Vec3 size, int layer = 0) {
    SceneObject& o = world.createObject(name);
    o.node().setPosition(position);
    o.setLayer(layer);
    auto* c = o.addComponent<BoxCollider>();
    c->setSize(size);
    return *c;
  }
  // Looks 100 m along the ray and keeps the order of the hits, so comparing the result checks
  // distance order as well as membership.
  std::vector<std::string> namesAlong(Vec3 origin, Vec3 direction, uint32_t mask = kAllLayers) {
    std::vector<std::string> out;
    for (const ColliderHit& h : physics.raycastAll(origin, direction, 100, mask))
      out.push_back(h.collider->object().name());
    return out;
  }

  PhysicsSystem& physics;
};

TEST_F(PhysicsComponentTest, RaycastAllListsWhatTheRayMeetsNearestFirst) {
  struct Case {
    const char* what;
    // The target's near face is at z = 9.7. A wall at 5 is met at 4.9, ahead of it, and a wall at
    // 15 at 14.9, behind it.
    float wallZ;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"wall in front of the target", 5, {"wall", "target"}},
      {"wall behind the target", 15, {"target", "wall"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World fresh;
    PhysicsSystem& p = PhysicsSystem::install(fresh);
    // The wall is created first so that creation order cannot pass for distance order.
    auto add = [&](const char* name, Vec3 at, Vec3 size) {
      SceneObject& o = fresh.createObject(name);
      o.node().setPosition(at);
      o.addComponent<BoxCollider>()->setSize(size);
    };
    add("wall", {0, 1, c.wallZ}, {4, 2, 0.2f});
    add("target", {0, 1, 10}, {0.6f, 1.8f, 0.6f});
    std::vector<std::string> names;
    for (const ColliderHit& h : p.raycastAll({0, 1, 0}, {0, 0, 1}, 100))
      names.push_back(h.collider->object().name());
    EXPECT_EQ(names, c.expected);
  }
}

TEST_F(PhysicsComponentTest, RaycastUntilStopsAtTheDecidingHitAndAgreesWithRaycastAll) {
  // Walls just short of and right on the seam between the first two pieces the ray is cast in
  // (at 4 m), a block across the next seam (at 20 m), and walls beyond.
  for (float z : {1.0f, 3.995f, 4.01f, 10.0f, 30.0f, 90.0f})
    box("wall " + std::to_string(int(z * 1000)), {0, 1, z}, {2, 2, 0.02f});
  box("block", {0, 1, 20.5f}, {2, 2, 3});
  const Vec3 from{0, 1, 0}, ahead{0, 0, 1};
  // The uncut list serves as the reference for each shortened one below.
  const std::vector<ColliderHit> all = physics.raycastAll(from, ahead, 100);
  ASSERT_EQ(all.size(), 7u);

  // Stopping at each hit in turn, and at none, gives what raycastAll gives up to there.
  for (std::size_t stop = 0; stop <= all.size(); ++stop) {
    // On the last pass the pointer is null and matches no hit, so the predicate stays false and
    // the whole ray is walked.
    const Collider* deciding = stop < all.size() ? all[stop].collider.get() : nullptr;
    SCOPED_TRACE(deciding ? deciding->object().name() : "none");
    const auto until =
        physics.raycastUntil(from, ahead, 100, kAllLayers,
                             [&](const ColliderHit& h) { return h.collider.get() == deciding; });
    // The deciding hit is part of the result: stop = 0 gives 1 entry, stop = 6 gives 7, and the
    // pass without a deciding hit gives min(8, 7) = 7.
    ASSERT_EQ(until.size(), std::min(stop + 1, all.size()));
    for (std::size_t i = 0; i < until.size(); ++i) {
      EXPECT_EQ(until[i].collider.get(), all[i].collider.get()) << i;
      // Distances have to count from the ray's own origin, not from the start of the piece that
      // found the hit. The tolerance leaves room for rounding between the two ways of casting.
      EXPECT_NEAR(until[i].distance, all[i].distance, 1e-3f) << i;
      EXPECT_NEAR(until[i].point.z, all[i].point.z, 1e-3f) << i;
    }
  }

  auto never = [](const ColliderHit&) { return false; };
  // Within 12 m lie the walls at 1, 3.995, 4.01 and 10. The block's near face is at 20.5 - 1.5 =
  // 19, beyond the end.
  EXPECT_EQ(physics.raycastUntil(from, ahead, 12, kAllLayers, never).size(), 4u)
      << "the length is kept to";
  EXPECT_EQ(
      physics.raycastUntil(from, ahead, std::numeric_limits<float>::infinity(), kAllLayers, never)
          .size(),
      7u)
      << "an endless ray ends at the query limit";
  // Empties the log, so the count below covers the NaN cast alone.
  logLines();
  EXPECT_TRUE(physics
                  .raycastUntil(from, {std::numeric_limits<float>::quiet_NaN(), 0, 1}, 100,
                                kAllLayers, never)
                  .empty());
  EXPECT_EQ(logLines().size(), 1u) << "a bad direction is one error line, as for raycastAll";
}

TEST_F(PhysicsComponentTest, QueriesKeepToTheirLayerMask) {
  box("near", {0, 1, 5}, {2, 2, 0.2f}, /*layer*/ 3);
  box("far", {0, 1, 10}, {2, 2, 0.2f}, /*layer*/ 0);
  EXPECT_EQ(namesAlong({0, 1, 0}, {0, 0, 1}), (std::vector<std::string>{"near", "far"}));
  // The mask has one bit per layer; clearing bit 3 hides the nearer box and leaves the one on
  // layer 0.
  EXPECT_EQ(namesAlong({0, 1, 0}, {0, 0, 1}, ~(1u << 3)), (std::vector<std::string>{"far"}));

  // A linecast takes two end points rather than a direction and a length.
  auto line = physics.linecast({0, 1, 0}, {0, 1, 20}, 1u << 0);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->collider->object().name(), "far");
  auto sphere = physics.sphereCast({0, 1, 0}, 0.3f, {0, 0, 1}, 20);
  ASSERT_TRUE(sphere);
  EXPECT_EQ(sphere->collider->object().name(), "near");
  // The distance is how far the sphere's centre travels: the box face is at 5 - 0.1 = 4.9, and the
  // sphere touches it 0.3 earlier, at 4.6.
  EXPECT_NEAR(sphere->distance, 5 - 0.1f - 0.3f, 0.02f);
  auto around = physics.overlapSphere({0, 1, 5}, 1, 1u << 3);
  ASSERT_EQ(around.size(), 1u);
  EXPECT_EQ(around[0]->object().name(), "near");
}

TEST_F(PhysicsComponentTest, CollidersFollowTheirNodesAndLeaveWhenDeactivatedOrDestroyed) {
  BoxCollider& target = box("target", {0, 1, 10}, {1, 2, 1});
  SceneObject& o = target.object();
  // Asks the physics world afresh at each call, so it shows what the last change did without any
  // caching in the test.
  auto hitsTarget = [&] { return physics.raycast({0, 1, 0}, {0, 0, 1}, 100).has_value(); };
  EXPECT_TRUE(hitsTarget());

  // The box is 1 m wide, so at x = 5 it covers 4.5 to 5.5 and leaves the ray at x = 0 free.
  o.node().setPosition({5, 1, 10});
  frames(1);  // the next physics step moves the collider
  EXPECT_FALSE(hitsTarget());
  EXPECT_TRUE(physics.raycast({5, 1, 0}, {0, 0, 1}, 100).has_value());

  o.node().setPosition({0, 1, 10});
  // Brings node positions into physics at once, for queries that cannot wait for the next frame.
  physics.syncTransforms();
  EXPECT_TRUE(hitsTarget());

  // Switching the object or just the component takes effect without a frame in between, in both
  // directions.
  o.setActive(false);
  EXPECT_FALSE(hitsTarget());
  o.setActive(true);
  EXPECT_TRUE(hitsTarget());
  target.setEnabled(false);
  EXPECT_FALSE(hitsTarget());
  target.setEnabled(true);
  EXPECT_TRUE(hitsTarget());

  world.destroy(o);
  frames(1);
  EXPECT_FALSE(hitsTarget());
  // The target was the one collider in this world, so a count above zero means its physics side
  // outlived the object.
  EXPECT_EQ(physics.physics().colliderCount(), 0u);
}

TEST_F(PhysicsComponentTest, ATriggerHearsEachEntryOnce) {
  BoxCollider& zone = box("zone", {0, 1, 0}, {2, 2, 2});
  // Setting the field is not enough here; rebuild() follows to make the collider again with the
  // new setting. The crate's isStatic is handled the same way.
  zone.isTrigger = true;
  zone.rebuild();
  auto* counter = zone.object().addComponent<EntryCounter>();

  // Starts well outside the zone, which covers -1 to 1 on x, so the first entry comes from the
  // move and not from creation.
  BoxCollider& crate = box("crate", {-5, 1, 0}, {0.5f, 0.5f, 0.5f});
  crate.isStatic = false;  // triggers hear only what moves
  crate.rebuild();
  Node& n = crate.node();

  n.setPosition({0, 1, 0});  // in
  // Several frames let the node's move reach the collider and the overlap be noticed by a physics
  // step.
  frames(4);
  EXPECT_EQ(counter->entered, std::vector<std::string>{"crate"});
  // The crate now covers x = 0.05 to 0.55, still wholly inside the zone.
  n.setPosition({0.3f, 1, 0});  // still in: no second entry
  frames(4);
  EXPECT_EQ(counter->entered.size(), 1u);
  // A complete exit is needed before the next entry may count again.
  n.setPosition({5, 1, 0});  // out
  frames(4);
  n.setPosition({0, 1, 0});  // in again
  frames(4);
  EXPECT_EQ(counter->entered, (std::vector<std::string>{"crate", "crate"}));
}

TEST_F(PhysicsComponentTest, ABallRestsOnTheFloorUnlessThePairOrTheLayersAreKeptApart) {
  // IgnoredPair separates just these two colliders, while LayerMatrix separates layers 0 and 9 as
  // a whole. Either one should let the ball fall through.
  enum class Apart { No, IgnoredPair, LayerMatrix };
  for (Apart apart : {Apart::No, Apart::IgnoredPair, Apart::LayerMatrix}) {
    SCOPED_TRACE(int(apart));
    World fresh;
    PhysicsSystem& p = PhysicsSystem::install(fresh);
    SceneObject& floor = fresh.createObject("floor");
    floor.node().setPosition({0, -0.5f, 0});
    auto* floorBox = floor.addComponent<BoxCollider>();
    floorBox->setSize({20, 1, 20});

    SceneObject& ball = fresh.createObject("ball");
    // The floor stays on its default layer, so a layer of its own lets the matrix part the ball
    // from it.
    ball.setLayer(9);
    ball.node().setPosition({0, 2, 0});
    auto* sphere = ball.addComponent<SphereCollider>();
    sphere->setRadius(0.25f);
    auto* body = ball.addComponent<RigidBody>();
    if (apart == Apart::IgnoredPair) p.ignoreCollision(*floorBox, *sphere);
    if (apart == Apart::LayerMatrix) p.setLayersCollide(0, 9, false);
    // This reports ignored pairs only; layers kept apart by the matrix do not make it true.
    EXPECT_EQ(p.isIgnoringCollision(*floorBox, *sphere), apart == Apart::IgnoredPair);

    fresh.stepFrames(120, 1.0f / 40);  // three seconds
    if (apart != Apart::No) {
      // With nothing to stop it the ball drops some 40 m in three seconds, so -10 leaves a wide
      // margin.
      EXPECT_LT(ball.node().position().y, -10.0f);
    } else {
      // The floor's top is at y = 0, so a resting ball has its centre one radius above it.
      EXPECT_NEAR(ball.node().position().y, 0.25f, 0.05f);
      EXPECT_TRUE(body->isResting() || body->velocity().length() < 0.05f);
    }
  }
}

TEST_F(PhysicsComponentTest, ABouncyBodyComesBackUpBeforeItSettles) {
  box("floor", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject& ball = world.createObject("grenade");
  ball.node().setPosition({0, 3, 0});
  ball.addComponent<SphereCollider>()->setRadius(0.1f);
  auto* body = ball.addComponent<RigidBody>();
  // The new bounce is a plain field until applySettings() hands it to the body.
  body->bounce = 0.6f;
  body->applySettings();
  bool wentDown = false, cameBackUp = false;
  float previous = 3;
  for (int i = 0; i < 80; ++i) {
    frames(1);
    const float y = ball.node().position().y;
    // The ball's centre rests at y = 0.1, so 0.3 means it has come close to the floor.
    if (y < 0.3f) wentDown = true;
    // Counts a rise only after the fall, and only above 1 mm per frame, so that contact jitter
    // does not pass for a bounce.
    if (wentDown && y > previous + 1e-3f) cameBackUp = true;
    previous = y;
  }
  EXPECT_TRUE(wentDown);
  EXPECT_TRUE(cameBackUp);
}

}  // namespace
}  // namespace outpost
