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

TEST(MenuScreenshot, AFreshMenuOpensWithTheLoginRewardInFrontOfTheDimmedMenu) {
  auto shot = testing::takeProgramScreenshot(OUTPOST_SOURCE_ASSETS,
                                             ::testing::TempDir() + "menu-screenshot.png",
                                             "--frames 3 --fresh --language English");
  if (!shot.noGl.empty()) GTEST_SKIP() << shot.noGl;
  const std::optional<Image>& picture = shot.picture;
  ASSERT_TRUE(picture.has_value()) << shot.failure;
  ASSERT_EQ(picture->width(), 1280);
  ASSERT_EQ(picture->height(), 720);
  // The sand card of the gift with its olive close button, over the dimmed title bar and sky.
  EXPECT_TRUE(near(picture->at(640, 450), 218, 200, 153)) << "reward card";
  EXPECT_TRUE(near(picture->at(1060, 240), 108, 122, 72)) << "close button";
  const Rgba8 bar = picture->at(200, 20);
  EXPECT_LT(int(bar.r) + int(bar.g) + int(bar.b), 3 * 50) << "the menu behind is dimmed";
}

}  // namespace
}  // namespace outpost
