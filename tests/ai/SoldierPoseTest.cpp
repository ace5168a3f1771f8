// The primitive soldier model is posed from its animator's state every frame: legs that swing
// on the move, a rifle carried across the body, held low at rest and aimed in the attack.
#include <gtest/gtest.h>

#include "AiScene.h"
#include "kit/KitScene.h"

namespace outpost::testing {
namespace {

class SoldierPoseTest : public AiScene {
 protected:
  SoldierPoseTest() {
    body = &world.createObject("Soldier");
    body->node().setPosition({2, 0, 3});
    body->node().setRotation(Quat::euler(0, 30, 0));
    brain = body->addComponent<TestSoldier>();
    health = body->addComponent<CharacterHealth>();
    model = &world.createObject("Model", body);
    animator = model->addComponent<Animator>();
    animator->graph = SoldierPose::kGraph;
    model->addComponent<SoldierPose>();
    // Laid out as the soldier template lays it out.
    for (auto [limb, at] : {std::pair{"LegL", Vec3{-0.13f, 0.85f, 0}},
                            {"LegR", {0.13f, 0.85f, 0}},
                            {"ArmL", {-0.32f, 1.4f, 0}},
                            {"ArmR", {0.32f, 1.4f, 0}}})
      world.createObject(limb, model).node().setLocalPosition(at);
    gun = &world.createObject("Gun", model->find("ArmR"));
    gun->node().setLocalPosition({0, -0.55f, 0.25f});
    gun->node().setLocalScale({0.07f, 0.1f, 0.6f});
  }
  float pitch(const char* limb) {
    const float x = model->find(limb)->node().localEulerAngles().x;  // 0..360
    return x > 180 ? x - 360 : x;
  }
  Vec3 gunAim() { return gun->node().forward(); }
  // Degrees between the rifle's barrel and the line from it to `point`.
  float offAim(Vec3 point) { return angleBetween(gunAim(), point - gun->node().position()); }

  SceneObject *body = nullptr, *model = nullptr, *gun = nullptr;
  TestSoldier* brain = nullptr;
  CharacterHealth* health = nullptr;
  Animator* animator = nullptr;
};

TEST_F(SoldierPoseTest, InTheAttackTheRifleIsRaisedAndAimedAtWhatTheSoldierShootsAt) {
  struct Case {
    const char* what;
    Vec3 ahead;  // from the soldier's feet, in its own facing
  };
  const Case cases[] = {{"a player ahead at chest height", {0, 1.35f, 12}},
                        {"a player up on a tower to the right", {6, 7, 14}},
                        {"a soldier below and to the left", {-5, 0.2f, 6}},
                        {"close by", {0.5f, 1.2f, 2.5f}}};
  animator->SetInt("AnimState", 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    brain->lastVisibleTargetPosition = body->node().transformPoint(c.ahead);
    frames(2);
    EXPECT_LT(offAim(brain->lastVisibleTargetPosition), 3) << "the barrel points at it";
    EXPECT_GT(gun->node().position().y - body->node().position().y, 1.2f) << "at the shoulder";
  }
  // Round behind it, the soldier must turn first: until then the rifle points ahead.
  brain->lastVisibleTargetPosition = body->node().transformPoint({0, 1.4f, -10});
  frames(2);
  EXPECT_LT(angleBetween(gunAim(), body->node().forward()), 3);
}

TEST_F(SoldierPoseTest, OnTheMoveTheRifleIsCarriedAcrossTheBodyAndAtRestHeldLow) {
  animator->SetInt("AnimState", 1);
  frames(5);
  const float leg = pitch("LegL");
  EXPECT_GT(std::fabs(leg), 1) << "the legs swing";
  EXPECT_NEAR(pitch("LegR"), -leg, 1e-2f);
  frames(3);
  EXPECT_NE(pitch("LegL"), leg) << "the swing goes on";
  const Vec3 carried = body->node().inverseTransformDirection(gunAim());
  EXPECT_LT(carried.x, -0.3f) << "muzzle across to the left";
  EXPECT_GT(carried.y, 0.2f) << "and up";
  EXPECT_LT(std::fabs(gun->node().position().x - body->node().transformPoint({0.04f, 0, 0}).x),
            0.5f)
      << "in front of the chest";

  animator->SetInt("AnimState", 0);
  frames(1);
  EXPECT_NEAR(pitch("LegL"), 0, 1e-3f);
  EXPECT_NEAR(pitch("LegR"), 0, 1e-3f);
  EXPECT_LT(body->node().inverseTransformDirection(gunAim()).y, -0.2f) << "muzzle down at rest";

  // A killed soldier in the middle of its attack lets the rifle drop instead of aiming on.
  animator->SetInt("AnimState", 3);
  brain->lastVisibleTargetPosition = body->node().transformPoint({0, 1.4f, 10});
  health->hitPoints = 10;
  health->Damage(20);
  frames(1);
  EXPECT_LT(body->node().inverseTransformDirection(gunAim()).y, -0.2f);
}

TEST_F(SoldierPoseTest, APartSwappedForANewOneIsFoundAndPosedToo) {
  animator->SetInt("AnimState", 1);
  frames(1);
  model->find("LegR")->destroy();
  frames(1);
  world.createObject("LegR", model);
  frames(3);
  EXPECT_GT(std::fabs(pitch("LegR")), 1);
}

}  // namespace
}  // namespace outpost::testing
