// The world's effects live on game time: they age as the game runs, freeze while it is paused
// and go with the scene that made them.
#include <gtest/gtest.h>

#include "platform/engine/core/SceneSource.h"
#include "platform/engine/render/WorldEffects.h"
#include "support/EngineFixture.h"

namespace outpost::testing {
namespace {

class WorldEffectsTest : public EngineFixture {
 protected:
  // Sets only the kind; the other fields keep their defaults.
  static Effect flash() {
    Effect e;
    e.kind = EffectKind::MuzzleFlash;
    return e;
  }
};

TEST_F(WorldEffectsTest, EffectsAgeWithGameTimeAndStandStillWhilePaused) {
  frames(1);
  WorldEffects& effects = WorldEffects::of(world);
  effects.add(flash());
  EXPECT_GT(effects.live().liveParticles(), 0u);
  // At time scale 0 frames still run, but game time stands still, so twenty of them must not age
  // the flash.
  world.setTimeScale(0);
  frames(20);
  EXPECT_GT(effects.live().liveParticles(), 0u) << "a paused game keeps its flash";
  world.setTimeScale(1);
  frames(4);
  EXPECT_EQ(effects.live().liveParticles(), 0u) << "a flash lasts hundredths of a second";
  // The record of started effects outlasts the particles: the flash has burnt out but is still
  // listed.
  ASSERT_EQ(effects.started().size(), 1u);
  EXPECT_EQ(effects.started().back().kind, EffectKind::MuzzleFlash);
}

TEST_F(WorldEffectsTest, ANewSceneStartsWithoutTheLastOnesEffects) {
  frames(1);
  WorldEffects& effects = WorldEffects::of(world);
  Effect smoke = flash();
  smoke.kind = EffectKind::Smoke;
  effects.add(smoke);
  // Builds nothing, so an effect found after the load could only come from the old scene.
  struct Empty : SceneSource {
    std::shared_ptr<const void> prepare(int) override { return std::make_shared<int>(0); }
    void build(const std::shared_ptr<const void>&, World&, Scene&) override {}
  };
  world.setSceneSource(std::make_shared<Empty>());
  frames(1);
  world.loadSceneNow(1);
  // The reference was taken before the load and is read again here, so the same effects object is
  // emptied rather than replaced.
  EXPECT_EQ(effects.live().liveParticles(), 0u);
  EXPECT_TRUE(effects.started().empty());
}

}  // namespace
}  // namespace outpost::testing
