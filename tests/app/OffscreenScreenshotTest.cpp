#include "app/OffscreenScreenshot.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/RenderTestSupport.h"
#include "engine/render/TestScene.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/render/Font.h"

using namespace outpost;
using namespace outpost::testing;

namespace {

// The whole --screenshot path with no display: a hidden window, frames of the world drawn into
// a framebuffer, a PNG on disk that reads back with the scene in it.
TEST(OffscreenScreenshot, WritesAPngShowingSkyGroundLitBoxAndText) {
  // Held open so the driver stays loaded past the screenshot's own window (see the helper).
  auto keepAlive = openTestWindow();
  if (!keepAlive) GTEST_SKIP() << "no GL 3.3 context can be created here (see the log)";
  World world;
  InputSystem::install(world);
  const std::string path = buildFile("offscreen-screenshot.png");
  std::filesystem::remove(path);
  ASSERT_EQ(OffscreenScreenshot::run(world, {path, 3, 320, 180}, buildTestScene), 0);
  EXPECT_EQ(world.time().frame, 3);

  const auto picture = Image::load(path);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->width(), 320);
  ASSERT_EQ(picture->height(), 180);
  const Rgba8 sky = picture->at(160, 3), ground = picture->at(20, 120);
  EXPECT_GT(int(sky.b), int(sky.r) + 30);
  EXPECT_GT(int(ground.r), int(ground.b) + 30);
  // The lit face left of the box's front edge, the shaded one right of it.
  EXPECT_GT(brightness(picture->at(145, 90)), brightness(picture->at(175, 90)) + 10);
  if (!Font::loadUiFont()) GTEST_SKIP() << "no UI font installed (fonts-wqy-microhei)";
  int white = 0;
  for (int y = 140; y < 170; ++y)
    for (int x = 0; x < 160; ++x)
      if (near(picture->at(x, y), kTestTextColour, 20)) ++white;
  EXPECT_GT(white, 40);
}

TEST(OffscreenScreenshot, FailsWithACodeWhenTheFileCannotBeWritten) {
  auto keepAlive = openTestWindow();
  if (!keepAlive) GTEST_SKIP() << "no GL 3.3 context can be created here (see the log)";
  World world;
  InputSystem::install(world);
  EXPECT_EQ(OffscreenScreenshot::run(world, {"/nonexistent-dir/x.png", 1, 64, 64}), 1);
}

}  // namespace
