// The view's helpers the camera reads: walking offsets, the body model, the origin shift.
#include "KitScene.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/kit/AnimOffsets.h"
#include "platform/kit/BodyModel.h"
#include "platform/kit/CameraContract.h"
#include "platform/kit/OriginShift.h"
#include "platform/kit/PlayerWalker.h"

namespace outpost {
namespace {

class ViewPartsTest : public testing::KitFixture {};

// Forty frames with the forward axis held walk the player for one second, then two seconds without
// input let both offsets decay to zero.
TEST_F(ViewPartsTest, TheViewBobsWhileWalkingAndSettlesWhenStanding) {
  EngineInput& input = InputSystem::install(world);
  PlayerRig rig = player();
  AnimOffsets& offsets = *rig.pivot->getComponent<AnimOffsets>();
  input.setAxis(kAxisVertical, 1);
  // The bob swings up and down, so the lowest point is kept from every frame; one sample at the
  // end could catch it near zero.
  float lowest = 0;
  for (int i = 0; i < 40; ++i) {
    frames(1);
    lowest = std::min(lowest, offsets.positionOffset.y);
  }
  EXPECT_LT(lowest, -0.5f * offsets.positionAmount);
  input.setAxis(kAxisVertical, 0);
  runFor(2);
  EXPECT_NEAR(offsets.positionOffset.y, 0, 1e-3f);
  EXPECT_NEAR(offsets.angleOffset.z, 0, 1e-3f);
}

TEST_F(ViewPartsTest, TheBodyModelRegistersAndShowsOnlyInThirdPerson) {
  PlayerRig rig = player();
  SceneObject& body = world.createObject("BodyModel");
  SceneObject& model = world.createObject("Model", &body);
  auto* bm = body.addComponent<BodyModel>();
  bm->modelObj = Ref<SceneObject>(&model);
  frames(1);
  // One frame after being added, the body has entered itself in the camera contract, and its model
  // is hidden because the view starts in first person.
  EXPECT_EQ(rig.cameraContract->bodyModel.get(), bm);
  EXPECT_EQ(rig.cameraContract->bodyModelObj.get(), &body);
  EXPECT_FALSE(model.activeSelf());

  rig.cameraContract->thirdPersonActive = true;
  // The delay counts from this stamp: two frames (0.05 s) later the model is still hidden, and 0.3
  // s after that it shows.
  bm->switchTime = world.time().now;  // the camera stamps its switch
  frames(2);
  EXPECT_FALSE(model.activeSelf());  // the camera is still passing through the head
  runFor(0.3);
  EXPECT_TRUE(model.activeSelf());
  EXPECT_NEAR(distance(body.node().position(), rig.player->node().position()), 0, 0.01f);
}

TEST_F(ViewPartsTest, TheOriginShiftBringsAFarPlayerBackWithTheWorld) {
  PlayerRig rig = player({900, 0, 0});
  auto* shift = rig.player->addComponent<OriginShift>();
  shift->threshold = 500;
  SceneObject& crate = box("Crate", {905, 0.5f, 0}, {1, 1, 1}).object();
  // At x = 900 the player is past the threshold of 500, so everything moves by -900: the player to
  // 0 and the crate from 905 to 5, still 5 apart.
  frames(2);
  EXPECT_NEAR(rig.player->node().position().x, 0, 0.01f);
  EXPECT_NEAR(crate.node().position().x, 5, 0.01f);
  EXPECT_GT(shift->lastShiftTime, 0);
  auto hit = physics.raycast({0, 0.5f, 0}, {1, 0, 0}, 10);  // the crate's collider came along
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), &crate);
}

}  // namespace
}  // namespace outpost
