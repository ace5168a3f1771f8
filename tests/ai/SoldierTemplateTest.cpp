// The soldier template the scenes use, built through the real template library: it wakes with
// everything its brain needs and guards its post as a soldier built in code does.
#include <gtest/gtest.h>

#include "AiScene.h"
#include "platform/engine/render/DebugOverlay.h"
#include "platform/engine/scene/Instantiate.h"
#include "platform/engine/scene/SceneFileSource.h"

namespace outpost::testing {
namespace {

class SoldierTemplateTest : public AiScene {
 protected:
  SoldierTemplateTest() { SceneFileSource::install(world); }
};

TEST_F(SoldierTemplateTest, ATemplateSoldierWakesCompleteAndGuardsItsPost) {
  bake();
  player({8, 0, 26});
  SceneObject& o = instantiate("Soldier", {0, 0, 0}, Quat{});
  frames(1);
  AI* ai = o.getComponent<AI>();
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(o.layer(), kSoldierLayer);
  EXPECT_EQ(ai->factionNum, 2);

  // Its brain has found its own parts, the model and the player.
  EXPECT_EQ(ai->health.get(), o.getComponent<CharacterHealth>());
  EXPECT_EQ(ai->agentWeapon.get(), o.getComponent<AgentWeapon>());
  EXPECT_EQ(ai->agent.get(), o.getComponent<NavAgent>());
  EXPECT_NE(ai->health.get(), nullptr);
  EXPECT_NE(ai->agentWeapon.get(), nullptr);
  EXPECT_NE(ai->agent.get(), nullptr);
  SceneObject* model = world.find("Soldier/Model");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(ai->objectWithAnims.get(), &model->node());
  EXPECT_EQ(ai->animController.get(), model->getComponent<Animator>());
  EXPECT_NE(model->getComponent<SoldierPose>(), nullptr);
  EXPECT_EQ(animState(*ai), AI::kIdle);
  EXPECT_NE(ai->vocalFx.get(), nullptr);
  EXPECT_NE(ai->footstepsFx.get(), nullptr);
  EXPECT_FALSE(ai->colliders.empty());
  EXPECT_EQ(ai->roster.get(), &roster());
  EXPECT_EQ(ai->playerNode.get(), &rig.player->node());
  EXPECT_FALSE(ai->footSteps.empty());
  EXPECT_FALSE(ai->tauntSnds.empty());
  EXPECT_FALSE(ai->alertSnds.empty());
  // The debug overlay shows it once switched on.
  DebugOverlay& overlay = DebugOverlay::of(world);
  EXPECT_TRUE(overlay.collect(world).empty());
  overlay.enabled = true;
  EXPECT_FALSE(overlay.collect(world).empty());
  overlay.enabled = false;

  // With no route it guards its post, and does the guard's job when the player shows up.
  runFor(0.5);
  EXPECT_TRUE(ai->isRoutineRunning("StandWatch"));
  EXPECT_TRUE(ai->isRoutineRunning("UpdateModelYaw")) << "its model is a node of its own";
  // Its gun scatters its shots, so the player may take a few to be hit.
  expectGuardSeesChasesAndShoots(*ai, 12);
}

}  // namespace
}  // namespace outpost::testing
