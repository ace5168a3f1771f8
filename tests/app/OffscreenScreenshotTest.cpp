#include "app/OffscreenScreenshot.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/RenderTestSupport.h"
#include "engine/render/TestScene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/TypeRegistry.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/render/DebugDraw.h"
#include "platform/engine/render/DebugMarkers.h"
#include "platform/engine/render/DebugOverlay.h"
#include "platform/engine/render/Font.h"

namespace outpost {

// Shows one green ball in front of the test scene's box, for the debug overlay.
class GreenBallMarker : public Component, public DebugMarkers {
 public:
  static constexpr Color kColour{0.1f, 0.9f, 0.2f};
  void drawDebugMarkers(DebugDraw& draw) const override {
    draw.sphere({0, 1, -2.5f}, 0.8f, kColour);
  }
  static void describe(TypeBuilder<GreenBallMarker>&) {}
};
OUTPOST_COMPONENT(GreenBallMarker);

namespace {

using namespace outpost::testing;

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

TEST(OffscreenScreenshot, TheDebugOverlayShowsMarkersOnlyWhileOn) {
  auto keepAlive = openTestWindow();
  if (!keepAlive) GTEST_SKIP() << "no GL 3.3 context can be created here (see the log)";
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "on" : "off");
    World world;
    InputSystem::install(world);
    world.createObject("Marker").addComponent<GreenBallMarker>();
    DebugOverlay::of(world).enabled = on;
    const std::string path = buildFile("debug-overlay.png");
    ASSERT_EQ(OffscreenScreenshot::run(world, {path, 1, 320, 180}, buildTestScene), 0);
    const auto picture = Image::load(path);
    ASSERT_TRUE(picture);
    // The ball hangs in front of the box, a little below the middle of the picture.
    EXPECT_EQ(bool(colourIs(picture->at(160, 100), GreenBallMarker::kColour, 30)), on);
  }
}

TEST(OffscreenScreenshot, FailsWithACodeWhenTheFileCannotBeWritten) {
  auto keepAlive = openTestWindow();
  if (!keepAlive) GTEST_SKIP() << "no GL 3.3 context can be created here (see the log)";
  World world;
  InputSystem::install(world);
  EXPECT_EQ(OffscreenScreenshot::run(world, {"/nonexistent-dir/x.png", 1, 64, 64}), 1);
}

}  // namespace
}  // namespace outpost
