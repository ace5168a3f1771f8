/*
 * Opens a real WindowedLoop on a hidden window and checks what its frames do to the world. Each
 * test sets the options, calls open(), queues SDL events or sets a quit request, then calls run(),
 * which comes back after maxFrames frames or an earlier quit. The fixture's world outlives the
 * loop and keeps its frame counter between runs, so the expected counts add up within a test.
 */
#include "app/WindowedLoop.h"

#include <gtest/gtest.h>

#include "engine/render/RenderTestSupport.h"
#include "engine/render/TestScene.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/World.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/render/DebugOverlay.h"
#include "platform/engine/render/SceneRenderer.h"
#include "platform/engine/render/WindowRequests.h"
#include "platform/touch/TouchControls.h"

using namespace outpost;
using namespace outpost::testing;

namespace {

// The real loop in a hidden window of SDL's offscreen driver: events come from SDL's queue.
class WindowedLoopTest : public ::testing::Test {
 protected:
  // A skip here also keeps the test body from running, so the bodies can rely on a working GL
  // context.
  void SetUp() override {
    keepAlive_ = openTestWindow();
    if (!keepAlive_) GTEST_SKIP() << "no GL 3.3 context can be created here (see the log)";
    InputSystem::install(world_);
    options_.window.width = kTestWidth;
    options_.window.height = kTestHeight;
    options_.window.hidden = true;
    options_.window.vsync = false;
  }
  // SDL copies the event into its queue, so the local may go out of scope. The scancode has no
  // meaning for events without a key, such as SDL_QUIT.
  static void push(Uint32 type, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = scancode;
    SDL_PushEvent(&e);
  }
  // Declared before the world so that it is destroyed after it: members go in reverse order.
  std::unique_ptr<RenderWindow> keepAlive_;
  World world_;
  WindowedOptions options_;
};

TEST_F(WindowedLoopTest, StepsTheWorldFeedsKeysAndStopsOnQuit) {
  // Only an upper bound: if the quit were ignored, the run would still end and the frame check
  // below would fail instead of hanging.
  options_.maxFrames = 50;
  WindowedLoop loop;
  ASSERT_TRUE(loop.open(world_, options_));
  ASSERT_NE(world_.system<SceneRenderer>(), nullptr);
  world_.system<SceneRenderer>()->addSource(buildTestScene);
  push(SDL_KEYDOWN, SDL_SCANCODE_W);
  push(SDL_QUIT);
  EXPECT_EQ(loop.run(world_), 0);
  EXPECT_EQ(world_.time().frame, 1) << "the quit in the first frame's events ends the loop";
  EXPECT_TRUE(inputOf(world_).keyHeld(Key::W));
  EXPECT_TRUE(world_.system<SceneRenderer>()->lastFrame().hasCamera);
}

TEST_F(WindowedLoopTest, F3SwitchesTheDebugOverlayAndIsNoGameKey) {
  options_.maxFrames = 1;
  WindowedLoop loop;
  ASSERT_TRUE(loop.open(world_, options_));
  // No key-up is sent between the two presses, and each one-frame run handles just the event
  // queued before it: the first turns the overlay on, the second off.
  for (bool on : {true, false}) {
    push(SDL_KEYDOWN, SDL_SCANCODE_F3);
    loop.run(world_);
    EXPECT_EQ(DebugOverlay::of(world_).enabled, on);
    EXPECT_FALSE(inputOf(world_).keyHeld(Key::F3)) << "the game's bindings never see it";
  }
}

TEST_F(WindowedLoopTest, SoundIsMutedWhileTheWindowIsInTheBackground) {
  auto audio = std::make_shared<AudioSystem>(AudioSystem::open(AudioOutput::Silent));
  world_.setService(audio);
  options_.maxFrames = 1;
  WindowedLoop loop;
  ASSERT_TRUE(loop.open(world_, options_));
  for (Uint8 change : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = change;
    // The event has to name a window, and the loop's is found through the GL context that is
    // current after open().
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&e);
    loop.run(world_);
    EXPECT_EQ(audio->muted(), change == SDL_WINDOWEVENT_FOCUS_LOST);
  }
}

TEST_F(WindowedLoopTest, RunsItsFramesAndTheGameCanAskToQuit) {
  options_.maxFrames = 3;
  options_.touchControls = true;
  {
    WindowedLoop loop;
    ASSERT_TRUE(loop.open(world_, options_));
    EXPECT_NE(world_.system<TouchControls>(), nullptr) << "--touch shows the controls";
    EXPECT_EQ(loop.run(world_), 0);
    EXPECT_EQ(world_.time().frame, 3);
    ASSERT_NE(world_.service<WindowRequests>(), nullptr);
    // A quit asked for before run() still lets one frame through, so the counter goes from 3 to 4
    // and not to 6.
    world_.service<WindowRequests>()->quit = true;
    EXPECT_EQ(loop.run(world_), 0);
    EXPECT_EQ(world_.time().frame, 4);
    // The game's own quit, as the quit panel and the back key ask for it.
    world_.service<WindowRequests>()->quit = false;
    // The flag is cleared first, since a leftover true would also end the run at 5 and hide a
    // quit() that did nothing.
    world_.services().quit();
    EXPECT_EQ(loop.run(world_), 0);
    EXPECT_EQ(world_.time().frame, 5);
  }
  EXPECT_FALSE(world_.system<SceneRenderer>()->hasGraphics())
      << "closing the window frees the renderer's GL objects";
}

}  // namespace
