// The primitive soldier model is posed from its animator's state every frame.
#include <gtest/gtest.h>

#include "AiScene.h"

namespace outpost::testing {
namespace {

class SoldierPoseTest : public AiScene {
 protected:
  SoldierPoseTest() {
    model = &world.createObject("Model");
    animator = model->addComponent<Animator>();
    animator->graph = SoldierPose::kGraph;
    model->addComponent<SoldierPose>();
    for (const char* limb : {"LegL", "LegR", "ArmL", "ArmR"}) world.createObject(limb, model);
  }
  float pitch(const char* limb) {
    SceneObject* o = model->find(limb);
    if (!o) return NAN;
    const float x = o->node().localEulerAngles().x;  // 0..360
    return x > 180 ? x - 360 : x;
  }
  SceneObject* model = nullptr;
  Animator* animator = nullptr;
};

TEST_F(SoldierPoseTest, LimbsFollowTheStateAndANewLimbIsPosedToo) {
  frames(3);
  for (const char* limb : {"LegL", "LegR", "ArmL", "ArmR"}) EXPECT_NEAR(pitch(limb), 0, 1e-3f);

  animator->SetInt("AnimState", 1);  // walking: legs swing opposite, arms against the legs
  frames(5);
  const float leg = pitch("LegL");
  EXPECT_GT(std::fabs(leg), 1);
  EXPECT_NEAR(pitch("LegR"), -leg, 1e-2f);
  EXPECT_NEAR(pitch("ArmL"), -0.6f * leg, 1e-2f);
  frames(3);
  EXPECT_NE(pitch("LegL"), leg) << "the swing goes on";

  animator->SetInt("AnimState", 3);  // attacking: both arms hold the gun up
  frames(1);
  EXPECT_NEAR(pitch("ArmL"), -80, 0.1f);
  EXPECT_NEAR(pitch("ArmR"), -80, 0.1f);

  // An arm swapped for a new one is found and posed like the old.
  model->find("ArmR")->destroy();
  frames(1);
  world.createObject("ArmR", model);
  frames(1);
  EXPECT_NEAR(pitch("ArmR"), -80, 0.1f);

  animator->SetInt("AnimState", 0);  // standing again: everything straight
  frames(1);
  for (const char* limb : {"LegL", "LegR", "ArmL", "ArmR"}) EXPECT_NEAR(pitch(limb), 0, 1e-3f);
}

}  // namespace
}  // namespace outpost::testing
