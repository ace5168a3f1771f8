/*
 * Adds effects to an EffectSystem, ages them by explicit time steps and inspects the live particle
 * count and the vertices built for a camera. Nothing here depends on a real clock, so a particle's
 * age is the sum of the positive steps since it was added. Vertices are built separately for the
 * world and the view model, and tests compare two builds at different ages to see movement, fading
 * and spreading.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/render/EffectSystem.h"

using namespace outpost;

namespace {
Effect flash(bool onViewModel = false) {
  Effect e;
  e.kind = EffectKind::MuzzleFlash;
  e.position = {0, 1.5f, 3};
  e.direction = {0, 0, 1};
  e.onViewModel = onViewModel;
  return e;
}

Effect sparks() {
  Effect e;
  e.kind = EffectKind::HitSpark;
  e.position = {0, 1, 5};
  e.direction = {0, 0, -1};
  return e;
}

float lowest(const std::vector<EffectVertex>& vertices) {
  // An empty list would return this start value, so the caller first asserts that there are
  // vertices.
  float y = 1e9f;
  for (const EffectVertex& v : vertices) y = std::min(y, v.position.y);
  return y;
}
}  // namespace

TEST(EffectSystem, AMuzzleFlashLastsAFewHundredthsOfASecond) {
  EffectSystem effects;
  effects.add(flash());
  EXPECT_GT(effects.liveParticles(), 0u);
  effects.advance(0.02f);
  EXPECT_GT(effects.liveParticles(), 0u);
  // The age is now 0.12 s, past the end of the flash.
  effects.advance(0.1f);
  EXPECT_EQ(effects.liveParticles(), 0u);
}

TEST(EffectSystem, TimeStandsStillWhenThereIsNoTimeStep) {
  EffectSystem effects;
  effects.add(flash());
  for (int i = 0; i < 100; ++i) effects.advance(0);
  // A negative step must not age or rewind anything; the flash has to survive it just as it does
  // the zero steps.
  effects.advance(-1);
  EXPECT_GT(effects.liveParticles(), 0u);
}

TEST(EffectSystem, SparksFlyOffAndFallThenFade) {
  EffectSystem effects;
  effects.add(sparks());
  ViewCamera camera;
  std::vector<EffectVertex> start, later;
  effects.advance(0.01f);
  effects.build(camera, false, start);
  effects.advance(0.15f);
  effects.build(camera, false, later);
  ASSERT_FALSE(start.empty());
  ASSERT_FALSE(later.empty());
  EXPECT_LT(lowest(later), lowest(start));
  // Dimmer as they age: the colours are already scaled by what is left of their life.
  float startMax = 0, laterMax = 0;
  // Red stands in for brightness, and the brightest vertex is taken so that the result does not
  // depend on vertex order.
  for (const EffectVertex& v : start) startMax = std::max(startMax, v.colour.r);
  for (const EffectVertex& v : later) laterMax = std::max(laterMax, v.colour.r);
  EXPECT_LT(laterMax, startMax);
  effects.advance(1.0f);
  EXPECT_EQ(effects.liveParticles(), 0u);
}

TEST(EffectSystem, ViewModelEffectsFollowTheCameraAndStayOutOfTheWorldPass) {
  EffectSystem effects;
  effects.add(flash(true));
  ViewCamera camera;
  camera.position = {100, 2, 50};
  // A yaw of 90 degrees turns the camera's +z to world +x, so the offset (0, 1.5, 3) becomes (3,
  // 1.5, 0) and, added to the camera position, gives (103, 3.5, 50).
  camera.rotation = Quat::euler(0, 90, 0);
  std::vector<EffectVertex> world, viewModel;
  effects.build(camera, false, world);
  effects.build(camera, true, viewModel);
  EXPECT_TRUE(world.empty());
  ASSERT_FALSE(viewModel.empty());
  // ViewCamera-space (0, 1.5, 3) seen from a camera turned to +x lands 3 m along +x from it.
  Vec3 centre;
  // Six vertices are the two triangles of one quad. The corners on the shared diagonal count
  // twice, but they lie opposite each other, so the average is still the centre.
  for (int i = 0; i < 6; ++i) centre += viewModel.at(std::size_t(i)).position / 6.0f;
  EXPECT_NEAR(centre.x, 103, 0.05f);
  EXPECT_NEAR(centre.y, 3.5f, 0.05f);
  EXPECT_NEAR(centre.z, 50, 0.05f);
}

TEST(EffectSystem, ASustainedFirefightIsCappedNotUnbounded) {
  EffectSystem effects;
  for (int i = 0; i < 2000; ++i) effects.add(sparks());
  // Equality checks both sides: the bursts fill the pool completely and the surplus adds nothing
  // beyond it.
  EXPECT_EQ(effects.liveParticles(), EffectSystem::kMaxParticles);
}

namespace {
Effect effectOf(EffectKind kind, Vec3 at = {0, 1, 10}) {
  Effect e;
  e.kind = kind;
  e.position = at;
  e.direction = {0, 1, 0};
  e.colour = {0.5f, 0.5f, 0.5f, 0.8f};
  e.size = 1;
  return e;
}

Vec3 middle(const std::vector<EffectVertex>& vertices) {
  Vec3 sum;
  for (const EffectVertex& v : vertices) sum += v.position;
  // Returns the untouched sum for an empty list to avoid dividing by zero.
  return vertices.empty() ? sum : sum / float(vertices.size());
}
}  // namespace

TEST(EffectSystem, ATracerRacesFromTheMuzzleToWhereTheBulletStoppedAndEndsThere) {
  EffectSystem effects;
  Effect tracer = effectOf(EffectKind::Tracer, {0, 1, 0});
  tracer.end = {0, 1, 60};
  tracer.size = 0.06f;
  effects.add(tracer);
  ViewCamera camera;
  camera.position = {3, 1, 0};
  std::vector<EffectVertex> early, later;
  effects.advance(0.05f);
  effects.build(camera, false, early);
  effects.advance(0.1f);
  effects.build(camera, false, later);
  // A tracer is a single quad, so its middle can be compared directly between the two builds.
  ASSERT_EQ(early.size(), 6u);
  ASSERT_EQ(later.size(), 6u);
  EXPECT_GT(middle(later).z, middle(early).z + 10) << "it flies down the line of fire";
  for (const EffectVertex& v : later) {
    EXPECT_LE(v.position.z, 60.5f) << "never past where the bullet stopped";
    EXPECT_GE(v.position.z, -0.5f) << "never behind the muzzle";
  }
  // Brings the total age to 0.45 s.
  effects.advance(0.3f);
  EXPECT_EQ(effects.liveParticles(), 0u) << "gone once its tail has caught up at the target";

  tracer.end = {0, 1, 0.2f};  // a shot into a wall at arm's length
  effects.add(tracer);
  // The earlier tracer is already gone, so zero means this short one created no particle at all.
  EXPECT_EQ(effects.liveParticles(), 0u);
}

TEST(EffectSystem, GlowsAddLightWhileCloudsCoverWhatIsBehindThem) {
  struct Case {
    EffectKind kind;
    bool covers;
    float livesAtLeast;  // seconds
  };
  const Case cases[] = {{EffectKind::MuzzleFlash, false, 0.03f},
                        {EffectKind::HitSpark, false, 0.1f},
                        {EffectKind::Fireball, false, 0.3f},
                        {EffectKind::Puff, true, 0.4f},
                        {EffectKind::Smoke, true, 2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    EffectSystem effects;
    effects.add(effectOf(c.kind));
    ViewCamera camera;
    std::vector<EffectVertex> vertices;
    effects.advance(0.01f);
    effects.build(camera, false, vertices);
    ASSERT_FALSE(vertices.empty());
    bool anyCover = false;
    // Vertex alpha says how much of the background is hidden: zero leaves it in place and only
    // adds light, while above zero covers it.
    for (const EffectVertex& v : vertices) anyCover = anyCover || v.colour.a > 0;
    EXPECT_EQ(anyCover, c.covers);
    // Together with the first 0.01 s this stops 0.01 s short of the listed life; for the muzzle
    // flash the age is 0.02 s against 0.03.
    effects.advance(c.livesAtLeast - 0.02f);
    EXPECT_GT(effects.liveParticles(), 0u) << "still there after " << c.livesAtLeast << " s";
    effects.advance(5);
    EXPECT_EQ(effects.liveParticles(), 0u);
  }
}

TEST(EffectSystem, SmokeRisesAndSpreadsAsItThins) {
  EffectSystem effects;
  effects.add(effectOf(EffectKind::Smoke, {0, 1, 10}));
  ViewCamera camera;
  std::vector<EffectVertex> early, later;
  effects.advance(0.3f);
  effects.build(camera, false, early);
  // The age becomes 1.8 s, still within the 2 s that smoke is expected to last, so there are
  // vertices left to measure.
  effects.advance(1.5f);
  effects.build(camera, false, later);
  EXPECT_GT(middle(later).y, middle(early).y + 0.3f);
  auto spread = [](const std::vector<EffectVertex>& v) {
    // With no vertices the result is about -2e9, so an empty later build fails the comparison
    // instead of passing it.
    float lo = 1e9f, hi = -1e9f;
    for (const EffectVertex& e : v)
      lo = std::min(lo, e.position.x), hi = std::max(hi, e.position.x);
    return hi - lo;
  };
  EXPECT_GT(spread(later), spread(early));
}
