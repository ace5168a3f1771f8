// The yard rendered offscreen by the real binary, from the shipped player's camera: the held gun
// in first person, the player's body in third person. Checked by a few pixels.
#include <gtest/gtest.h>

#include <string>

#include "YardScene.h"
#include "platform/engine/render/Image.h"
#include "support/ProgramScreenshot.h"
#include "support/TempFolder.h"

namespace outpost {
namespace {

// Colour families under the sun and fog, judged by how the channels compare.
bool sky(Rgba8 p) {
  return p.b > p.r + 40;
}
bool uniform(Rgba8 p) {
  return p.g > p.r + 5 && p.r > p.b + 15;
}  // olive
bool steel(Rgba8 p) {
  return std::abs(p.r - p.g) < 12 && p.b >= p.g && p.r < 110;
}  // gun
bool sand(Rgba8 p) {
  return p.r > p.g && p.g > p.b && p.r > p.b + 20;
}  // floor
bool rust(Rgba8 p) {
  return p.r > p.g + 40 && p.g > p.b;
}  // crate

std::string describe(Rgba8 p) {
  return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

class PlayerCameraScreenshot : public ::testing::Test {
 protected:
  void SetUp() override { testing::writeYardAssets(assets.path()); }

  // The picture after `frames` at 60 per second.
  testing::ProgramScreenshot shoot(int scene, int frames) {
    return testing::takeProgramScreenshot(
        assets.path().string(), (assets / ("scene-" + std::to_string(scene) + ".png")).string(),
        "--frames " + std::to_string(frames) + " --scene " + std::to_string(scene) +
            " --fresh --language English");
  }

  testing::TempFolder assets;
};

// 150 frames: the start-up dip is over and the loadout has raised the gun.
TEST_F(PlayerCameraScreenshot, FirstPersonShowsTheHeldGunOverTheYard) {
  auto shot = shoot(testing::kYardScene, 150);
  if (!shot.noGl.empty()) GTEST_SKIP() << shot.noGl;
  const std::optional<Image>& picture = shot.picture;
  ASSERT_TRUE(picture.has_value()) << shot.failure;
  ASSERT_EQ(picture->width(), 1280);
  EXPECT_TRUE(sky(picture->at(640, 100))) << describe(picture->at(640, 100));
  EXPECT_TRUE(steel(picture->at(1000, 690))) << "gun " << describe(picture->at(1000, 690));
  EXPECT_TRUE(rust(picture->at(850, 480))) << "near crate " << describe(picture->at(850, 480));
  EXPECT_TRUE(sand(picture->at(640, 600))) << "no body " << describe(picture->at(640, 600));
}

// The camera starts in third person; the wall 3 m behind the player holds it close.
TEST_F(PlayerCameraScreenshot, ThirdPersonShowsThePlayersBodyAndNoFloatingGun) {
  auto shot = shoot(testing::kYardThirdPersonScene, 150);
  if (!shot.noGl.empty()) GTEST_SKIP() << shot.noGl;
  const std::optional<Image>& picture = shot.picture;
  ASSERT_TRUE(picture.has_value()) << shot.failure;
  EXPECT_TRUE(sky(picture->at(640, 100))) << describe(picture->at(640, 100));
  EXPECT_TRUE(uniform(picture->at(686, 530))) << "body " << describe(picture->at(686, 530));
  EXPECT_TRUE(sand(picture->at(1000, 690))) << "no gun " << describe(picture->at(1000, 690));
}

}  // namespace
}  // namespace outpost
