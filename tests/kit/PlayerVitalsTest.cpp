// The player's hit points and death routine, and what the game's hooks see of them.
#include "KitScene.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/PlayerWalker.h"

namespace outpost {
namespace {

class PlayerVitalsTest : public testing::KitFixture {};

TEST_F(PlayerVitalsTest, DyingRunsTheDeathRoutineOnceAndCallsTheHooksInOrder) {
  recordHooks();
  PlayerRig rig = player();
  rig.vitals->ApplyDamage(60);
  EXPECT_TRUE(calls.empty());
  rig.vitals->ApplyDamage(39.5f);  // 0.5 left: below 1 is death
  EXPECT_EQ(calls, (std::vector<std::string>{"mission", "survival"}));
  EXPECT_TRUE(rig.vitals->isDead());
  EXPECT_TRUE(rig.walker->isDown());

  rig.vitals->ApplyDamage(10);  // already dead: nothing happens
  rig.vitals->ApplyDamage(0.1f);
  frames(5);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_FLOAT_EQ(rig.vitals->hitPoints(), 0.5f);
  rig.vitals->HealPlayer(50);  // the dead are not healed
  EXPECT_FLOAT_EQ(rig.vitals->hitPoints(), 0.5f);
}

TEST_F(PlayerVitalsTest, ARevivedPlayerStandsUpAndCanDieAgain) {
  recordHooks();
  PlayerRig rig = player();
  rig.vitals->ApplyDamage(200);
  EXPECT_FLOAT_EQ(rig.vitals->hitPoints(), 0);
  rig.vitals->setHitPoints(100);  // the revive writes the hit points
  EXPECT_FALSE(rig.vitals->isDead());
  EXPECT_FALSE(rig.walker->isDown());
  rig.vitals->ApplyDamage(100);
  EXPECT_EQ(calls, (std::vector<std::string>{"mission", "survival", "mission", "survival"}));
}

TEST_F(PlayerVitalsTest, HooksOfAnUnloadedManagerAreSkipped) {
  SceneObject& manager = world.createObject("LevelManager");
  auto* owner = manager.addComponent<testing::Nothing>();
  KitHooks::of(world).add(
      KitHooks::Hook::PlayerDeath, [this] { calls.push_back("gone"); }, 0, Ref<Component>(owner));
  KitHooks::of(world).add(
      KitHooks::Hook::PlayerDeath, [this] { calls.push_back("live"); }, 1);
  world.destroy(manager);
  frames(1);
  PlayerRig rig = player();
  rig.vitals->ApplyDamage(100);
  EXPECT_EQ(calls, std::vector<std::string>{"live"});
}

TEST_F(PlayerVitalsTest, StartingThePlayerResumesTime) {
  world.setTimeScale(0);  // a scene loaded after a failure starts paused
  PlayerRig::build(world, {});
  frames(1);
  EXPECT_FLOAT_EQ(world.timeScale(), 1);
}

}  // namespace
}  // namespace outpost
