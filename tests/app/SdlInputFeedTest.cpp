/*
 * Builds SDL events by hand, passes them to an SdlInputFeed and reads the outcome from the
 * EngineInput behind it, so no window or device is needed. Each test first hands over its events,
 * then calls beginFrame, queries keys, axes, pointer and touches, and closes with endFrame. Mouse
 * look, look settings and window size are state of the feed and are set before the events they
 * affect. The key map and the frame clock are static functions, checked directly against tables of
 * cases.
 */
#include "app/SdlInputFeed.h"

#include <gtest/gtest.h>

#include "app/FrameClock.h"
#include "app/SdlKeyMap.h"
#include "platform/engine/core/PlayerSettings.h"
#include "platform/engine/input/EngineInput.h"
#include "platform/engine/input/InputBindings.h"

using namespace outpost;

namespace {

struct ScancodeCase {
  SDL_Scancode scancode;
  // Empty where the engine has no key for the scancode, as for F13.
  std::optional<Key> key;
};

TEST(SdlKeyMap, ScancodesAreThePhysicalKeys) {
  const ScancodeCase cases[] = {
      {SDL_SCANCODE_A, Key::A},           {SDL_SCANCODE_W, Key::W},
      {SDL_SCANCODE_Z, Key::Z},           {SDL_SCANCODE_1, Key::Digit1},
      {SDL_SCANCODE_9, Key::Digit9},      {SDL_SCANCODE_0, Key::Digit0},
      {SDL_SCANCODE_F1, Key::F1},         {SDL_SCANCODE_F12, Key::F12},
      {SDL_SCANCODE_SPACE, Key::Space},   {SDL_SCANCODE_LSHIFT, Key::LeftShift},
      {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_GRAVE, Key::BackQuote},
      {SDL_SCANCODE_F13, std::nullopt},   {SDL_SCANCODE_UNKNOWN, std::nullopt},
  };
  for (const ScancodeCase& c : cases)
    EXPECT_EQ(SdlKeyMap::fromScancode(c.scancode), c.key) << SDL_GetScancodeName(c.scancode);
  EXPECT_EQ(SdlKeyMap::fromScancode(SDL_SCANCODE_AC_BACK), Key::Escape) << "a phone's back key";
  EXPECT_EQ(SdlKeyMap::fromMouseButton(SDL_BUTTON_LEFT), Key::Mouse0);
  EXPECT_EQ(SdlKeyMap::fromMouseButton(SDL_BUTTON_RIGHT), Key::Mouse1);
  // SDL counts left, middle, right, X1, X2 from 1, while the engine has right as Mouse1, so the
  // number can't just be lowered by one: SDL's 3 is Mouse1, its 5 is Mouse4.
  EXPECT_EQ(SdlKeyMap::fromMouseButton(SDL_BUTTON_X2), Key::Mouse4);
  EXPECT_EQ(SdlKeyMap::fromMouseButton(9), std::nullopt);
}

class SdlInputFeedTest : public ::testing::Test {
 protected:
  SDL_Event key(Uint32 type, SDL_Scancode scancode) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = scancode;
    return e;
  }
  // `which` is the button's number; SDL's own field of that name holds the mouse's id, which the
  // touch test sets itself.
  SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  // Carries both a position and a step, because menus use the first and mouse look the second.
  SDL_Event motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
  }
  // `x` and `y` are shares of the window from 0 to 1, as SDL reports fingers, not pixels.
  SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  EngineInput input_;
  // Declared after input_, which it is constructed from.
  SdlInputFeed feed_{input_};
};

TEST_F(SdlInputFeedTest, KeysAndMouseButtonsBecomeKeysAndTheLeftButtonThePointer) {
  EXPECT_TRUE(feed_.handle(key(SDL_KEYDOWN, SDL_SCANCODE_W)));
  EXPECT_TRUE(feed_.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40)));
  EXPECT_FALSE(feed_.handle(key(SDL_KEYDOWN, SDL_SCANCODE_F13)));
  input_.beginFrame();
  EXPECT_TRUE(input_.keyDown(Key::W));
  EXPECT_TRUE(input_.keyDown(Key::Mouse0));
  EXPECT_TRUE(input_.pointerDown());
  EXPECT_EQ(input_.pointerPosition(), (Vec2{30, 40}));
  EXPECT_EQ(input_.axis(kAxisVertical), 1.0f) << "W is bound to forward";
  input_.endFrame();
  feed_.handle(key(SDL_KEYUP, SDL_SCANCODE_W));
  input_.beginFrame();
  EXPECT_TRUE(input_.keyUp(Key::W));
  input_.endFrame();
}

TEST_F(SdlInputFeedTest, MouseMovesThePointerInMenusAndTurnsTheViewWhilePlaying) {
  feed_.handle(motion(100, 50, 5, 5));
  input_.beginFrame();
  EXPECT_EQ(input_.pointerPosition(), (Vec2{100, 50}));
  EXPECT_EQ(input_.axis(kAxisMouseX), 0.0f);
  input_.endFrame();

  feed_.setMouseLook(true);
  // Motions within one frame add up: 10 + 10 across and -20 + 0 down. SDL's y grows downwards, so
  // the vertical axis comes out as +20 pixels, or 2 look units at 0.1 each.
  feed_.handle(motion(0, 0, 10, -20));
  feed_.handle(motion(0, 0, 10, 0));
  input_.beginFrame();
  // With no settings given, the defaults: 0.2 degrees per pixel, 2 degrees per look unit.
  const float perPixel =
      PlayerSettings{}.mouseDegreesPerPixel() / PlayerSettings::kDegreesPerLookUnit;
  EXPECT_FLOAT_EQ(perPixel, 0.1f);
  EXPECT_FLOAT_EQ(input_.axis(kAxisMouseX), 20 * perPixel);
  EXPECT_FLOAT_EQ(input_.axis(kAxisMouseY), 20 * perPixel) << "moving up looks up";
  EXPECT_EQ(input_.pointerPosition(), (Vec2{100, 50})) << "the pointer stays put while looking";
  input_.endFrame();
}

TEST_F(SdlInputFeedTest, TheLookSettingsScaleAndInvertTheMouseAtOnce) {
  PlayerSettings settings;
  // Handed over once; the loop then edits the same object, so the feed has to read it afresh at
  // each motion.
  feed_.setSettings(&settings);
  feed_.setMouseLook(true);
  struct Case {
    float sensitivity, vertical;
    bool invert;
  };
  for (Case c : {Case{5, 1, false}, Case{10, 1, false}, Case{1, 1, false}, Case{5, 2, false},
                 Case{5, 0.5f, true}}) {
    settings.sensitivity = c.sensitivity;
    settings.verticalScale = c.vertical;
    settings.invertVertical = c.invert;
    feed_.handle(motion(0, 0, 30, -10));
    input_.beginFrame();
    // At sensitivity 5 this is 0.1, so 30 pixels across give 3 units. The last case, half vertical
    // and inverted, turns 10 pixels up into -0.5.
    const float units = 0.04f * c.sensitivity / 2;  // degrees per pixel / degrees per unit
    EXPECT_FLOAT_EQ(input_.axis(kAxisMouseX), 30 * units) << c.sensitivity;
    EXPECT_FLOAT_EQ(input_.axis(kAxisMouseY), 10 * units * c.vertical * (c.invert ? -1 : 1))
        << c.sensitivity << " " << c.vertical << " " << c.invert;
    input_.endFrame();
  }
}

TEST_F(SdlInputFeedTest, FingersArePlacedInWindowPixelsAndTouchMouseEventsIgnored) {
  feed_.setWindowSize(800, 400);
  feed_.handle(finger(SDL_FINGERDOWN, 5, 0.5f, 0.25f));
  // SDL can also report a finger as a mouse press, marked with this id; taking both would make one
  // touch hold Mouse0 as well. The finger itself lands at 0.5 * 800, 0.25 * 400.
  SDL_Event fake = button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 100);
  fake.button.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(feed_.handle(fake));
  input_.beginFrame();
  ASSERT_EQ(input_.touches().size(), 1u);
  EXPECT_EQ(input_.touches()[0].position, (Vec2{400, 100}));
  EXPECT_EQ(input_.touches()[0].phase, TouchPhase::Began);
  EXPECT_FALSE(input_.keyHeld(Key::Mouse0));
  input_.endFrame();
}

TEST_F(SdlInputFeedTest, WheelStepsFeedTheScrollAxis) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 1;
  e.wheel.preciseY = 1;
  feed_.handle(e);
  input_.beginFrame();
  EXPECT_GT(input_.axis(kAxisScrollWheel), 0.0f);
  EXPECT_TRUE(input_.keyDown(Key::WheelUp));
  input_.endFrame();
}

TEST_F(SdlInputFeedTest, LosingFocusLetsGoOfKeysButtonsAndFingers) {
  feed_.handle(key(SDL_KEYDOWN, SDL_SCANCODE_W));
  feed_.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 0));
  feed_.handle(finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f));
  // An empty frame takes in the presses, so the next one shows only what focusLost did.
  input_.beginFrame();
  input_.endFrame();
  feed_.focusLost();
  input_.beginFrame();
  EXPECT_TRUE(input_.keyUp(Key::W));
  EXPECT_FALSE(input_.keyHeld(Key::Mouse1));
  ASSERT_EQ(input_.touches().size(), 1u);
  // Canceled, not Ended, and still listed for this frame, so a reader can tell an interrupted
  // touch from a lifted finger.
  EXPECT_EQ(input_.touches()[0].phase, TouchPhase::Canceled);
  input_.endFrame();
}

TEST(FrameClock, WaitsOutTheRestOfACappedFrameAndCapsLongFrames) {
  struct Case {
    int fps;
    double spent, wait;
  };
  // At 60 a frame lasts about 16.7 ms: 4 ms spent leaves 12.7 to wait, while 50 ms has overrun and
  // gives 0, never a negative wait. A rate of -1 or 0 means no cap.
  const Case cases[] = {{60, 0.004, 1.0 / 60 - 0.004}, {60, 0.05, 0}, {-1, 0.001, 0}, {0, 0, 0}};
  for (const Case& c : cases) EXPECT_NEAR(FrameClock::waitFor(c.fps, c.spent), c.wait, 1e-9);
  EXPECT_FLOAT_EQ(FrameClock::delta(0.016), 0.016f);
  // A three-second stall is cut to the longest frame, and a clock running backwards counts as no
  // time.
  EXPECT_FLOAT_EQ(FrameClock::delta(3.0), FrameClock::kLongestFrame);
  EXPECT_FLOAT_EQ(FrameClock::delta(-1.0), 0.0f);
}

}  // namespace
