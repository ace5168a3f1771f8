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
  effects.advance(0.1f);
  EXPECT_EQ(effects.liveParticles(), 0u);
}

TEST(EffectSystem, TimeStandsStillWhenThereIsNoTimeStep) {
  EffectSystem effects;
  effects.add(flash());
  for (int i = 0; i < 100; ++i) effects.advance(0);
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
  camera.rotation = Quat::euler(0, 90, 0);
  std::vector<EffectVertex> world, viewModel;
  effects.build(camera, false, world);
  effects.build(camera, true, viewModel);
  EXPECT_TRUE(world.empty());
  ASSERT_FALSE(viewModel.empty());
  // ViewCamera-space (0, 1.5, 3) seen from a camera turned to +x lands 3 m along +x from it.
  Vec3 centre;
  for (int i = 0; i < 6; ++i) centre += viewModel.at(std::size_t(i)).position / 6.0f;
  EXPECT_NEAR(centre.x, 103, 0.05f);
  EXPECT_NEAR(centre.y, 3.5f, 0.05f);
  EXPECT_NEAR(centre.z, 50, 0.05f);
}

TEST(EffectSystem, ASustainedFirefightIsCappedNotUnbounded) {
  EffectSystem effects;
  for (int i = 0; i < 2000; ++i) effects.add(sparks());
  EXPECT_EQ(effects.liveParticles(), EffectSystem::kMaxParticles);
}
