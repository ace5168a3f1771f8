/*
 * Builds small scenes by hand, then checks an objective's health bar, a rising head shot mark and
 * a trigger volume that removes soldiers. The first two tests apply damage or let time pass and
 * read the image or node afterwards. The kill tests place bodies inside the volume, run a few
 * frames and look at what is left, what was counted and what was logged. Whether kills are counted
 * depends on a static survival manager reference, so the fixture clears it before a test body
 * runs.
 */
#include <gtest/gtest.h>

#include "kit/KitScene.h"
#include "modes/CollisionDetection.h"
#include "modes/HeadShot.h"
#include "modes/SurvivalModeManager.h"
#include "modes/objectveHealth.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/kit/ExplosiveObject.h"

namespace outpost {
namespace {

class ObjectiveBar : public testing::KitFixture {};

TEST_F(ObjectiveBar, ShowsTheShareLeftAndKeepsTheLastShareOnceDestroyed) {
  SceneObject& target = world.createObject("Depot");
  target.setTag(ExplosiveObject::kObjectiveTag);
  world.createObject("Wreck", &target).setActive(false);
  auto* objective = target.addComponent<ExplosiveObject>();
  objective->hitPoints = 200;
  SceneObject& player = world.createObject("Player");
  player.node().setPosition({0, 0, 10});
  SceneObject& barObject = world.createObject("Bar", &target);
  auto* bar = barObject.addComponent<objectveHealth>();
  bar->Script1 = objective;
  bar->Player = &player.node();
  bar->HealthBar = barObject.addComponent<UiImage>();
  // Runs a frame while the objective still has its full 200 hit points, the total that the later
  // share is measured against.
  frames(1);

  objective->ApplyDamage(50);
  frames(1);
  // 200 - 50 leaves 150, and 150 / 200 = 0.75.
  EXPECT_FLOAT_EQ(bar->HealthBar->fillAmount(), 0.75f);
  EXPECT_GT(barObject.node().forward().z, 0.99f) << "faces the player";
  // 160 is more than the 150 left, so this destroys the objective. The bar must stay at 0.75
  // rather than drop to zero or go negative.
  objective->ApplyDamage(160);
  frames(1);
  EXPECT_FLOAT_EQ(bar->HealthBar->fillAmount(), 0.75f);
}

TEST_F(ObjectiveBar, AHeadShotMarkRisesForSevenTenthsOfASecond) {
  SceneObject& player = world.createObject("Player");
  player.setTag("Player");
  player.node().setPosition({0, 0, 10});
  SceneObject& mark = world.createObject("HeadShot");
  mark.addComponent<HeadShot>()->speed = 2;
  // The reference turns false once the object is destroyed, so it can be tested after the mark has
  // gone.
  Ref<SceneObject> alive(&mark);
  runFor(0.65);
  ASSERT_TRUE(alive);
  // A speed of 2 for 0.65 s gives a height of 1.3; the tolerance of 0.1 allows for frame steps.
  EXPECT_NEAR(alive->node().position().y, 1.3, 0.1);
  runFor(0.1);
  EXPECT_FALSE(alive);
}

class KillTrigger : public testing::KitFixture {
 protected:
  // The box is centred at height 5 and is 10 high, so it reaches from the ground up to 10 and
  // covers bodies standing near the origin.
  KillTrigger() {
    SceneObject& volume = world.createObject("KillZone");
    volume.node().setPosition({0, 5, 0});
    auto* box = volume.addComponent<BoxCollider>();
    box->isTrigger = true;
    box->setSize({20, 10, 20});
    box->rebuild();
    volume.addComponent<CollisionDetection>();
    // The reference is static and would otherwise carry a manager over from an earlier test,
    // turning the mission case into a survival case.
    SurvivalModeManager::m_instance.reset();
  }
  // A soldier with three body colliders, all of which land in the volume together.
  SceneObject& soldierWithThreeColliders(Vec3 at) {
    SceneObject& root = soldier(at).object();
    for (const char* part : {"Head", "Chest"}) {
      SceneObject& o = world.createObject(part, &root);
      auto* c = o.addComponent<BoxCollider>();
      c->isStatic = false;
      c->setSize({0.3f, 0.3f, 0.3f});
      c->rebuild();
    }
    return root;
  }
  SceneObject& crate(Vec3 at) {
    SceneObject& o = world.createObject("Crate");
    o.node().setPosition(at);
    auto* c = o.addComponent<BoxCollider>();
    c->isStatic = false;
    c->setSize({1, 1, 1});
    c->rebuild();
    return o;
  }
};

TEST_F(KillTrigger, InSurvivalEachColliderCountsAKillAndOnlySoldiersGo) {
  // A registered survival manager that has not started: only its kill count is watched.
  SceneObject& holder = world.createObject("Survival");
  holder.setActive(false);
  auto* survival = holder.addComponent<SurvivalModeManager>();
  // Set by hand because the holder is inactive; the trigger finds the manager through this
  // reference.
  SurvivalModeManager::m_instance = survival;
  Ref<SceneObject> enemy(&soldierWithThreeColliders({0, 0, 0}));
  Ref<SceneObject> box(&crate({3, 1, 0}));
  frames(3);
  // The soldier's three colliders give 3 and the crate's one gives 1, so the count follows
  // colliders, not characters.
  EXPECT_EQ(survival->TotalKilled, 4);
  EXPECT_FALSE(enemy);
  EXPECT_TRUE(box);
  EXPECT_EQ(countLog(LogLevel::Info, "Crate"), 1);
}

TEST_F(KillTrigger, InAMissionItOnlyLogsAndRemovesSoldiers) {
  Ref<SceneObject> enemy(&soldierWithThreeColliders({0, 0, 0}));
  frames(3);
  EXPECT_FALSE(enemy);
  // With no manager registered, the trigger must cope with the empty reference without logging an
  // error.
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

}  // namespace
}  // namespace outpost
