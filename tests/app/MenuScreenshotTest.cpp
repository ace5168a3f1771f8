// The shipped menu rendered offscreen by the real binary, checked by a few of its pixels.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/render/Image.h"
#include "support/ProgramScreenshot.h"

namespace outpost {
namespace {

bool near(Rgba8 p, int r, int g, int b, int tolerance = 40) {
  return std::abs(int(p.r) - r) < tolerance && std::abs(int(p.g) - g) < tolerance &&
         std::abs(int(p.b) - b) < tolerance;
}

TEST(MenuScreenshot, TheMenuShowsItsTitleBarPlayButtonAndSky) {
  auto shot = testing::takeProgramScreenshot(OUTPOST_SOURCE_ASSETS,
                                             ::testing::TempDir() + "menu-screenshot.png",
                                             "--frames 3 --fresh --language English");
  if (!shot.noGl.empty()) GTEST_SKIP() << shot.noGl;
  const std::optional<Image>& picture = shot.picture;
  ASSERT_TRUE(picture.has_value()) << shot.failure;
  ASSERT_EQ(picture->width(), 1280);
  ASSERT_EQ(picture->height(), 720);
  // Dark slate title bar across the top, the rust play button on the right card, a pale sky.
  EXPECT_TRUE(near(picture->at(640, 20), 55, 70, 80)) << "title bar";
  EXPECT_TRUE(near(picture->at(800, 200), 170, 85, 50)) << "play button";
  Rgba8 sky = picture->at(600, 150);
  EXPECT_GT(int(sky.b), int(sky.r)) << "sky";
}

}  // namespace
}  // namespace outpost
