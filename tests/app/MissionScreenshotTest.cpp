// The shipped mission scene rendered offscreen by the real binary, checked by a few of its pixels.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/render/Image.h"
#include "support/ProgramScreenshot.h"

namespace outpost {
namespace {

// Each channel is compared by itself and the bound is strict: at the default tolerance, a wanted
// 95 accepts 56 to 134.
bool near(Rgba8 p, int r, int g, int b, int tolerance = 40) {
  return std::abs(int(p.r) - r) < tolerance && std::abs(int(p.g) - g) < tolerance &&
         std::abs(int(p.b) - b) < tolerance;
}

std::string text(Rgba8 p) {
  return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

TEST(MissionScreenshot, MissionZeroShowsTheBaseTheSentriesAndTheHud) {
  // The frame count matters: the briefing card, checked last, must still be up when the picture is
  // taken.
  auto shot = testing::takeProgramScreenshot(OUTPOST_SOURCE_ASSETS,
                                             ::testing::TempDir() + "mission-screenshot.png",
                                             "--frames 120 --scene 1 --fresh --language English");
  // Comes before the picture is checked, so a machine without GL skips the test instead of failing
  // it.
  if (!shot.noGl.empty()) GTEST_SKIP() << shot.noGl;
  const std::optional<Image>& picture = shot.picture;
  ASSERT_TRUE(picture.has_value()) << shot.failure;
  // The sample points below are fixed pixels, so another size has to end the test here.
  ASSERT_EQ(picture->width(), 1280);
  ASSERT_EQ(picture->height(), 720);
  const Rgba8 sky = picture->at(640, 130), road = picture->at(560, 660),
              sand = picture->at(250, 415), sentry = picture->at(465, 380),
              health = picture->at(200, 664), briefing = picture->at(300, 220);
  // Comparing channels within one pixel leaves the exact shade open, unlike near().
  EXPECT_GT(int(sky.b), int(sky.r) + 40) << "sky " << text(sky);
  EXPECT_TRUE(near(road, 95, 95, 92)) << "the road ahead " << text(road);
  EXPECT_GT(int(sand.r), int(sand.b) + 50) << "sand beside it " << text(sand);
  EXPECT_GT(int(sentry.r), int(sentry.b) + 40) << "a sentry's red-brown coat " << text(sentry);
  // With green at 60, red must be at least 121.
  EXPECT_GT(int(health.r), 2 * int(health.g)) << "the full health bar " << text(health);
  EXPECT_TRUE(near(briefing, 45, 50, 45)) << "the briefing card " << text(briefing);
}

}  // namespace
}  // namespace outpost
