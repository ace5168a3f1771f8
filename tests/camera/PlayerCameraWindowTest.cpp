// The shipped player's camera in the real windowed loop: key events from SDL's queue walk,
// jump and toggle the camera, at real frame times, and the renderer draws from the camera.
// Runs in SDL's offscreen driver; with SDL_VIDEODRIVER=x11 under Xvfb it opens a real window.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "YardScene.h"
#include "app/WindowedLoop.h"
#include "camera/CameraControl.h"
#include "engine/render/RenderTestSupport.h"
#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/render/SceneRenderer.h"
#include "platform/engine/scene/SceneFileSource.h"
#include "platform/kit/PlayerWalker.h"
#include "support/EngineFixture.h"
#include "support/SdlPerson.h"

namespace outpost {
namespace {

class PlayerCameraWindow : public testing::EngineFixture {
 protected:
  void SetUp() override {
    keepAlive_ = testing::openTestWindow();
    if (!keepAlive_) GTEST_SKIP() << "no GL 3.3 context can be created here (see the log)";
    world.setPreferences(&store);
    PhysicsSystem::install(world);
    InputSystem::install(world);
    world.setSceneSource(std::make_shared<SceneFileSource>(testing::yardFiles()));
    world.loadSceneNow(testing::kYardScene);
    world.setTargetFrameRate(60);
    camera = world.findFirst<CameraControl>();
    player = world.find("PlayerRig/Player");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(player, nullptr);
    walker = player->getComponent<PlayerWalker>();
    WindowedOptions options;
    options.window.width = testing::kTestWidth;
    options.window.height = testing::kTestHeight;
    options.window.vsync = false;
    options.maxFrames = 10;
    ASSERT_TRUE(loop.open(world, options));
    keyboard = &world.addSystem<testing::SdlPerson>();
  }

  // Runs the window's frames until `done` holds or `seconds` of game time have passed; whether
  // it came true.
  bool runUntil(const std::function<bool()>& done, double seconds) {
    const double end = world.time().now + seconds;
    while (!done() && world.time().now < end) loop.run(world);
    return done();
  }

  Vec3 eye() const { return player->node().position() + Vec3{0, walker->standViewHeight, 0}; }
  const SceneFrame& drawn() const { return world.system<SceneRenderer>()->lastFrame(); }

  std::unique_ptr<RenderWindow> keepAlive_;
  PreferenceStore store = PreferenceStore::openInMemory();
  WindowedLoop loop;
  CameraControl* camera = nullptr;
  SceneObject* player = nullptr;
  PlayerWalker* walker = nullptr;
  // Key events reach the loop from the frame after they are asked for on: events queued between
  // two runs would all land in a run's first frame, which is very short, and the camera times a
  // tap of its toggle by the frame's length.
  testing::SdlPerson* keyboard = nullptr;
};

TEST_F(PlayerCameraWindow, WalksJumpsAndTogglesThirdPersonFromKeyEvents) {
  runUntil([] { return false; }, 1.5);  // settled, with the gun in hand
  ASSERT_TRUE(drawn().hasCamera);
  EXPECT_FALSE(drawn().viewModel.empty()) << "the held gun is drawn";

  keyboard->pressKey(SDL_SCANCODE_W);
  EXPECT_TRUE(runUntil([&] { return player->node().position().z > 9; }, 5)) << "walked";
  EXPECT_LT(distance(drawn().camera.position, eye()), 0.5f) << "drawn from the eyes";
  keyboard->releaseKey(SDL_SCANCODE_W);

  keyboard->tapKey(SDL_SCANCODE_SPACE, 1, 4);
  EXPECT_TRUE(runUntil([&] { return walker->jumping; }, 1));
  float lowest = 0;
  EXPECT_TRUE(runUntil(
      [&] {
        lowest = std::min(lowest, camera->landValue);
        return !walker->jumping && camera->landValue == 0 && lowest < 0;
      },
      3))
      << "landed with a dip";

  keyboard->tapKey(SDL_SCANCODE_T, 1, 4);
  EXPECT_TRUE(runUntil([&] { return camera->smoothedDistance > 6; }, 3)) << "third person";
  EXPECT_GT(distance(drawn().camera.position, eye()), 6.0f) << "drawn from behind";
  EXPECT_TRUE(drawn().viewModel.empty()) << "no gun hangs in front of the orbit";

  keyboard->tapKey(SDL_SCANCODE_T, 1, 4);
  EXPECT_TRUE(runUntil([&] { return camera->tpSwitching; }, 1)) << "a tap returns";
  EXPECT_TRUE(runUntil([&] { return !camera->thirdPersonActive; }, 3)) << "back in first person";
  runUntil([] { return false; }, 0.5);
  EXPECT_LT(distance(drawn().camera.position, eye()), 0.1f);
  EXPECT_FALSE(drawn().viewModel.empty());
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

}  // namespace
}  // namespace outpost
