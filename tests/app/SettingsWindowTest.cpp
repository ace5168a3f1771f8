// The player's settings and controls as a person uses them, through the real windowed loop:
// mouse, keys, clicks and a gamepad (SDL's virtual joystick) as SDL events, the shipped scenes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>

#include <filesystem>

#include "PlayerWindow.h"
#include "app/SdlGamepadFeed.h"
#include "platform/kit/AimZoom.h"
#include "frontend/ControlsPanel.h"
#include "frontend/MainMenuManager.h"
#include "frontend/TouchLayoutPanel.h"
#include "modes/WeaponSystemControll.h"
#include "platform/engine/core/PlayerSettings.h"
#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/input/EngineInput.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/input/KeyLabels.h"
#include "platform/engine/input/SavedBindings.h"
#include "platform/engine/render/Image.h"
#include "platform/engine/render/SceneCamera.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Text.h"
#include "platform/kit/LookController.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WeaponUnit.h"
#include "platform/touch/TouchControls.h"
#include "platform/touch/TouchLayout.h"

namespace outpost {
namespace {

using testing::PlayerWindow;

class SettingsWindow : public PlayerWindow {
 protected:
  // Generous, for slow machines (the sanitizer run): what counts is that every event arrives.
  void settle() { PlayerWindow::settle(60); }
  // Runs frames until `seconds` of game time have passed.
  void play(double seconds) {
    const double end = world().time().now + seconds;
    runUntil([&] { return world().time().now >= end; }, 60);
  }
  // Runs until the mission is in play with the gun in hand.
  bool inPlay() {
    return runUntil(
        [&] {
          return inputOf(world()).inPlay() && WeaponSystemControll::weaponInHand() &&
                 world().time().levelTime() > 2;
        },
        60);
  }
  bool playMission(bool touch = false) {
    if (!start(1, 1280, 720, touch)) return false;
    if (!inPlay()) {
      ADD_FAILURE() << "the mission never came into play";
      return false;
    }
    look = world().findFirst<LookController>();
    return look != nullptr;
  }
  // The menu as a first launch shows it, with the login gift closed by a click (it pops up a
  // moment after the start, over everything).
  bool openMenu() {
    if (!start(0)) return false;
    const std::string gift = "RewardPanel/Panel";
    if (!runUntil([&] { return at(gift).activeSelf(); }, 60)) {
      ADD_FAILURE() << "the login gift never showed";
      return false;
    }
    person->click(centreOf(gift + "/Card/CloseBtn"));
    settle();
    return !at(gift).activeSelf();
  }
  // From the menu's main screen to the settings panel, by clicks.
  void openSettings() {
    person->click(centreOf("Canvas/Main/PlayCard/SettingBtn"));
    settle();
    ASSERT_TRUE(at("Canvas/Settings").activeSelf());
  }
  void openControls() {
    openSettings();
    person->click(centreOf("Canvas/Settings/SettingsCard/ControlsBtn"));
    settle();
    ASSERT_TRUE(at("Canvas/Controls").activeSelf());
  }
  ControlsPanel& controls() { return *at("Canvas/Controls").getComponent<ControlsPanel>(); }
  // The row of a slot on the controls screen.
  static int rowOf(Action action) {
    const auto slots = ControlsPanel::slots();
    for (std::size_t i = 0; i < slots.size(); ++i)
      if (slots[i] == BindingSlot::of(action)) return int(i);
    return -1;
  }
  std::string cell(Action action, bool pad = false) {
    return "Canvas/Controls/Rows/Row" + std::to_string(rowOf(action)) + (pad ? "/Pad" : "/Keys");
  }
  bool paused() { return at("HUD/PauseMenu").activeSelf(); }
  // Where a slider's value `v` lies on the screen.
  Vec2 sliderPoint(const std::string& path, float fraction) {
    const LayoutRect r = screenRectOf(path);
    return {r.x + r.width * fraction, r.y + r.height * 0.5f};
  }

  LookController* look = nullptr;
};

// ---------------------------------------------------------------- look

TEST_F(SettingsWindow, AMouseMotionTurnsTheViewInProportionToTheSensitivity) {
  if (!playMission()) GTEST_SKIP() << "no GL context or no window here (see the log)";
  PlayerSettings& settings = PlayerSettings::of(world());
  // The same 100 pixels at three settings, changed in play: each takes effect at once.
  float turned[3] = {};
  const float sensitivities[3] = {2, 5, 10};
  for (int i = 0; i < 3; ++i) {
    settings.sensitivity = sensitivities[i];
    const float yaw = look->yaw;
    person->turnMouse(100, 0);
    settle();
    turned[i] = look->yaw - yaw;
  }
  EXPECT_NEAR(turned[1], 20.0f, 0.05f) << "0.2 degrees a pixel at the default 5";
  EXPECT_NEAR(turned[0] / turned[1], 2.0f / 5.0f, 0.01f);
  EXPECT_NEAR(turned[2] / turned[1], 10.0f / 5.0f, 0.01f);
}

TEST_F(SettingsWindow, InvertedTheSameMouseMotionTurnsThePitchTheOtherWay) {
  if (!playMission()) GTEST_SKIP() << "no GL context or no window here (see the log)";
  PlayerSettings& settings = PlayerSettings::of(world());
  float pitch = look->pitch;
  person->turnMouse(0, 30);
  settle();
  const float normal = look->pitch - pitch;
  EXPECT_GT(normal, 0) << "moving the mouse down looks down";

  settings.invertVertical = true;
  pitch = look->pitch;
  person->turnMouse(0, 30);
  settle();
  EXPECT_NEAR(look->pitch - pitch, -normal, 0.01f) << "inverted, down looks up";

  // The vertical share scales only the pitch.
  settings.invertVertical = false;
  settings.verticalScale = 2;
  pitch = look->pitch;
  const float yaw = look->yaw;
  person->turnMouse(10, -20);
  settle();
  EXPECT_NEAR(look->pitch - pitch, -2 * normal * 20 / 30, 0.02f);
  EXPECT_NEAR(look->yaw - yaw, 2.0f, 0.02f);
}

TEST_F(SettingsWindow, TheSensitivitySliderIsWhatTheMouseTurnsByAndIsSaved) {
  if (!openMenu()) GTEST_SKIP() << "no GL context or no window here (see the log)";
  openSettings();
  // A click at the slider's right end sets it to its top, 10.
  person->click(sliderPoint("Canvas/Settings/SettingsCard/SensSlider", 0.999f));
  settle();
  EXPECT_FLOAT_EQ(PlayerSettings::of(world()).sensitivity, 10);
  EXPECT_FLOAT_EQ(world().prefs().readFloat("Senstivity"), 10);
  EXPECT_FLOAT_EQ(PlayerSettings::of(world()).mouseDegreesPerPixel(), 0.4f);
  // Invert is a switch whose label says the choice.
  person->click(centreOf("Canvas/Settings/SettingsCard/InvertBtn"));
  settle();
  EXPECT_TRUE(PlayerSettings::of(world()).invertVertical);
  EXPECT_EQ(world().prefs().readInt(PlayerSettings::kInvertVertical), 1);
  EXPECT_EQ(at("Canvas/Settings/SettingsCard/InvertBtn/Label").getComponent<Text>()->text, "On");
}

// ---------------------------------------------------------------- field of view

TEST_F(SettingsWindow, TheFieldOfViewSliderSetsTheCameraAndTheScopeZoomsFromIt) {
  if (!openMenu()) GTEST_SKIP() << "no GL context or no window here (see the log)";
  openSettings();
  person->click(sliderPoint("Canvas/Settings/SettingsCard/FovSlider", 0.999f));
  settle();
  EXPECT_FLOAT_EQ(PlayerSettings::of(world()).fieldOfView, 90);
  EXPECT_FLOAT_EQ(world().prefs().readFloat(PlayerSettings::kFieldOfView), 90);
  EXPECT_EQ(at("Canvas/Settings/SettingsCard/FovText").getComponent<Text>()->text, "90°");

  world().loadScene(1);
  ASSERT_TRUE(inPlay());
  SceneCamera* camera = nullptr;
  for (SceneCamera* c : world().findAll<SceneCamera>())
    if (c->isMain) camera = c;
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 90) << "the first-person camera takes the setting";
  // A scope's zoom is a share of the base, whatever the base is. (The aim zoom, which sets the
  // share while aiming, is held off so the test can set it.)
  if (AimZoom* zoom = world().findFirst<AimZoom>()) zoom->setEnabled(false);
  camera->zoomScale = 0.25f;
  frames(2);
  EXPECT_FLOAT_EQ(camera->viewFieldOfView(), 22.5f);
  PlayerSettings::of(world()).fieldOfView = 60;
  frames(2);
  EXPECT_FLOAT_EQ(camera->viewFieldOfView(), 15);
}

// ---------------------------------------------------------------- rebinding

TEST_F(SettingsWindow, ARebindMakesTheNewKeyDoTheActionAndTheOldOneNot) {
  if (!openMenu()) GTEST_SKIP() << "no GL context or no window here (see the log)";
  openControls();
  EXPECT_EQ(controls().keyCell(rowOf(Action::Crouch)), "C");
  person->click(centreOf(cell(Action::Crouch)));
  settle();
  ASSERT_TRUE(controls().capturing());
  EXPECT_TRUE(at("Canvas/Controls/Prompt").activeSelf());
  person->tapKey(SDL_SCANCODE_K);
  settle();
  EXPECT_FALSE(controls().capturing());
  EXPECT_EQ(inputOf(world()).bindings().keys(Action::Crouch), std::vector<Key>{Key::K});
  EXPECT_EQ(controls().keyCell(rowOf(Action::Crouch)), "K");
  EXPECT_EQ(SavedBindings::load(world().prefs()).keys(Action::Crouch), std::vector<Key>{Key::K})
      << "saved at once";

  // In a mission, K crouches and C does nothing.
  world().loadScene(1);
  ASSERT_TRUE(inPlay());
  PlayerWalker* walker = world().findFirst<PlayerWalker>();
  ASSERT_NE(walker, nullptr);
  person->tapKey(SDL_SCANCODE_C);
  settle();
  EXPECT_FALSE(walker->crouched) << "the old key is free";
  person->tapKey(SDL_SCANCODE_K);
  settle();
  EXPECT_TRUE(walker->crouched) << "the new key crouches";
}

TEST_F(SettingsWindow, AKeyInUseIsNamedAndThePlayerSwapsOrCancels) {
  if (!openMenu()) GTEST_SKIP() << "no GL context or no window here (see the log)";
  openControls();
  // Crouch on Space, which jumps: the question names Jump.
  person->click(centreOf(cell(Action::Crouch)));
  settle();
  person->tapKey(SDL_SCANCODE_SPACE);
  settle();
  ASSERT_TRUE(at("Canvas/Controls/Conflict").activeSelf()) << "a conflict is reported";
  EXPECT_EQ(at("Canvas/Controls/Conflict/Card/ConflictText").getComponent<Text>()->text,
            "Space is already used by Jump. Swap them?");
  person->click(centreOf("Canvas/Controls/Conflict/Card/ConflictCancel"));
  settle();
  EXPECT_FALSE(at("Canvas/Controls/Conflict").activeSelf());
  const InputBindings& b = inputOf(world()).bindings();
  EXPECT_EQ(b.keys(Action::Crouch), std::vector<Key>{Key::C}) << "cancel changes nothing";
  EXPECT_EQ(b.keys(Action::Jump), std::vector<Key>{Key::Space});

  person->click(centreOf(cell(Action::Crouch)));
  settle();
  person->tapKey(SDL_SCANCODE_SPACE);
  settle();
  person->click(centreOf("Canvas/Controls/Conflict/Card/SwapBtn"));
  settle();
  EXPECT_EQ(b.keys(Action::Crouch), std::vector<Key>{Key::Space});
  EXPECT_EQ(b.keys(Action::Jump), std::vector<Key>{Key::C}) << "the two swapped";
  EXPECT_EQ(controls().keyCell(rowOf(Action::Jump)), "C");

  // A mouse button binds as well; Escape while waiting cancels and reaches nothing else.
  person->click(centreOf(cell(Action::Reload)));
  settle();
  person->pressMouse(windowSize() * 0.5f, 1, SDL_BUTTON_MIDDLE);
  person->releaseMouse(windowSize() * 0.5f, 3, SDL_BUTTON_MIDDLE);
  settle();
  EXPECT_EQ(b.keys(Action::Reload), std::vector<Key>{Key::Mouse2});
  person->click(centreOf(cell(Action::Melee)));
  settle();
  person->tapKey(SDL_SCANCODE_ESCAPE);
  settle();
  EXPECT_FALSE(controls().capturing());
  EXPECT_TRUE(at("Canvas/Controls").activeSelf()) << "Escape cancelled the wait, not the screen";
  EXPECT_EQ(b.keys(Action::Melee), std::vector<Key>{Key::V});

  ASSERT_TRUE(person->idle());
  ASSERT_TRUE(at("Canvas/Controls").activeSelf());
  ASSERT_FALSE(at("Canvas/Controls/Prompt").activeSelf());
  ASSERT_FALSE(at("Canvas/Controls/Conflict").activeSelf());
  person->click(centreOf("Canvas/Controls/ResetBtn"));
  settle();
  EXPECT_TRUE(at("Canvas/Controls").activeSelf());
  EXPECT_EQ(inputOf(world()).bindings().toJson(), InputBindings::defaults().toJson());
  EXPECT_EQ(errors(), 0);
}

TEST_F(SettingsWindow, TheControlsScreenNamesKeysAsThePlayersLayoutPrintsThem) {
  if (!openMenu()) GTEST_SKIP() << "no GL context or no window here (see the log)";
  // An AZERTY layout: the position of W prints Z, that of Q prints A.
  KeyLabels::of(world()).setLookup([](Key key) -> std::string {
    if (key == Key::W) return "Z";
    if (key == Key::Q) return "A";
    if (key == Key::A) return "Q";
    return "";
  });
  openControls();
  EXPECT_EQ(controls().keyCell(0), "Z") << "walking forward is the key under the left hand";
  EXPECT_EQ(controls().keyCell(2), "Q");
  EXPECT_EQ(controls().keyCell(rowOf(Action::LeanLeft)), "A");
  EXPECT_EQ(controls().padCell(rowOf(Action::Fire)), "RT");
  EXPECT_EQ(controls().keyCell(rowOf(Action::Fire)), "Left mouse");
}

// ---------------------------------------------------------------- gamepad

// A gamepad of SDL's own, no device needed: axes and buttons as SDL's game controller sees them.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index >= 0) joystick_ = SDL_JoystickOpen(index);
  }
  ~VirtualPad() { unplug(); }
  bool ok() const { return joystick_ != nullptr; }
  void axis(SDL_GameControllerAxis a, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, a, value);
  }
  void button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
  }
  void unplug() {
    if (!joystick_) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
};

class GamepadWindow : public SettingsWindow {
 protected:
  bool plugIn() {
    pad = std::make_unique<VirtualPad>();
    if (!pad->ok()) return false;
    return runUntil([&] { return loop.gamepads() && loop.gamepads()->connected() == 1; }, 30);
  }
  void tap(SDL_GameControllerButton b) {
    pad->button(b, true);
    frames(3);
    pad->button(b, false);
    frames(3);
  }
  std::unique_ptr<VirtualPad> pad;
};

TEST_F(GamepadWindow, TheStickWalksTheRightStickLooksAndTheTriggerFires) {
  if (!playMission()) GTEST_SKIP() << "no GL context or no window here (see the log)";
  if (!plugIn()) GTEST_SKIP() << "no virtual joystick here: " << SDL_GetError();
  PlayerVitals* vitals = world().findFirst<PlayerVitals>();
  ASSERT_NE(vitals, nullptr);
  const Vec3 from = vitals->node().position();
  pad->axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed forward
  play(1.0);
  pad->axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  frames(3);
  EXPECT_GT(distance(vitals->node().position(), from), 1.0f) << "the left stick walks";

  const float yaw = look->yaw;
  pad->axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  play(0.5);
  pad->axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
  frames(3);
  EXPECT_GT(look->yaw - yaw, 20.0f) << "the right stick turns the view, 150 degrees a second";

  const int bullets = WeaponSystemControll::weaponInHand()->bulletsLeft;
  pad->axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  frames(4);
  pad->axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  frames(3);
  EXPECT_LT(WeaponSystemControll::weaponInHand()->bulletsLeft, bullets) << "the trigger fires";

  // Start pauses, and pulling the pad out in play pauses too.
  tap(SDL_CONTROLLER_BUTTON_START);
  EXPECT_TRUE(paused());
  tap(SDL_CONTROLLER_BUTTON_START);
  EXPECT_FALSE(paused());
  // In the background the pad plays nothing: play paused on the focus loss and stays paused.
  person->windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  settle();
  ASSERT_TRUE(paused());
  tap(SDL_CONTROLLER_BUTTON_B);
  tap(SDL_CONTROLLER_BUTTON_START);
  EXPECT_TRUE(paused()) << "a pad in the background resumes nothing";
  person->windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  settle();
  tap(SDL_CONTROLLER_BUTTON_START);
  EXPECT_FALSE(paused()) << "back in the window, Start resumes";
  frames(3);
  pad->unplug();
  runUntil([&] { return loop.gamepads()->connected() == 0 && paused(); }, 30);
  EXPECT_EQ(loop.gamepads()->connected(), 0u);
  EXPECT_TRUE(paused()) << "unplugged in play, the game waits";
}

TEST_F(GamepadWindow, TheDpadAndStickMoveTheMenuFocusAndAAndBPressAndGoBack) {
  if (!openMenu()) GTEST_SKIP() << "no GL context or no window here (see the log)";
  if (!plugIn()) GTEST_SKIP() << "no virtual joystick here: " << SDL_GetError();
  MainMenuManager& menu = *world().findFirst<MainMenuManager>();
  EventSystem& events = EventSystem::of(world());
  tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // shows the focus, on the first button
  ASSERT_NE(events.focusShown(), nullptr);
  EXPECT_EQ(events.focusShown()->name(), "PlayBtn");
  // The stick held down steps like the d-pad: Weapons, then Settings.
  pad->axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
  frames(3);
  pad->axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  frames(3);
  EXPECT_EQ(events.focusShown()->name(), "WeaponBtn");
  tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(events.focusShown()->name(), "SettingBtn");
  tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(menu.currentPanel(), 4) << "A pressed Settings";
  tap(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(menu.currentPanel(), 0) << "B went back";
}

// ---------------------------------------------------------------- display

TEST_F(SettingsWindow, TheDisplaySwitchesApplyToTheWindowAtOnceAndTheCounterShows) {
  screenshotFolder = std::filesystem::path(::testing::TempDir()) / "settings-window-shots";
  std::filesystem::remove_all(screenshotFolder);
  if (!openMenu()) GTEST_SKIP() << "no GL context or no window here (see the log)";
  openSettings();
  const std::string card = "Canvas/Settings/SettingsCard/";
  auto label = [&](const char* button) {
    return at(card + button + "/Label").getComponent<Text>()->text;
  };
  // The test's window starts without vsync, as the command line can ask; the switch still works.
  person->click(centreOf(card + "VsyncBtn"));
  settle();
  EXPECT_FALSE(PlayerSettings::of(world()).vsync);
  person->click(centreOf(card + "VsyncBtn"));
  settle();
  EXPECT_TRUE(PlayerSettings::of(world()).vsync);
  person->click(centreOf(card + "VsyncBtn"));
  settle();
  frames(1);  // the window takes the settings before the next frame
  EXPECT_FALSE(PlayerSettings::of(world()).vsync);
  EXPECT_FALSE(loop.vsync()) << "the window no longer waits for the display";
  EXPECT_EQ(label("VsyncBtn"), "Off");
  EXPECT_EQ(world().prefs().readInt(PlayerSettings::kVsyncOff), 1);

  // The cap steps from automatic (the game's own) through 30, 40, 60 and none, and round.
  EXPECT_EQ(label("FrameCapBtn"), "Auto");
  const char* caps[] = {"30", "40", "60", "Unlimited", "Auto"};
  for (const char* cap : caps) {
    person->click(centreOf(card + "FrameCapBtn"));
    settle();
    EXPECT_EQ(label("FrameCapBtn"), cap);
  }
  EXPECT_EQ(PlayerSettings::of(world()).frameRateCap, PlayerSettings::kAutoFrameRate);

  person->click(centreOf(card + "FullscreenBtn"));
  settle();
  EXPECT_TRUE(PlayerSettings::of(world()).fullscreen);
  EXPECT_EQ(world().prefs().readInt(PlayerSettings::kFullscreen), 1);
  EXPECT_EQ(label("FullscreenBtn"), "On");
  person->click(centreOf(card + "FullscreenBtn"));
  settle();
  frames(1);
  EXPECT_FALSE(PlayerSettings::of(world()).fullscreen);
  EXPECT_FALSE(loop.fullscreen());

  person->click(centreOf(card + "FrameCounterBtn"));
  settle();
  ASSERT_TRUE(PlayerSettings::of(world()).showFrameRate);
  runUntil([&] { return loop.measuredFrameRate() > 0; }, 30);
  EXPECT_GT(loop.measuredFrameRate(), 0);
  person->tapKey(SDL_SCANCODE_F12);
  settle();
  auto shot = Image::load((screenshotFolder / "screenshot-1.png").string());
  ASSERT_TRUE(shot.has_value()) << "F12 saved the window's picture";
  // The counter: a dark box in the top-left corner with light green figures in it.
  int green = 0;
  for (int y = 10; y < 40; ++y)
    for (int x = 16; x < 120; ++x) {
      const Rgba8 p = shot->at(x, y);
      if (p.g > 150 && p.g > p.r + 40 && p.g > p.b + 40) ++green;
    }
  EXPECT_GT(green, 20) << "the frames-per-second figures";
}

// ---------------------------------------------------------------- focus

TEST_F(SettingsWindow, LosingFocusPausesAMissionUnlessThePlayerTurnedThatOff) {
  if (!playMission()) GTEST_SKIP() << "no GL context or no window here (see the log)";
  person->windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  settle();
  EXPECT_TRUE(paused()) << "by default play pauses in the background";
  EXPECT_EQ(world().timeScale(), 0.0f);
  person->windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  settle();
  EXPECT_TRUE(paused()) << "and waits for the player on the pause panel";
  person->click(centreOf("HUD/PauseMenu/Resume"));
  settle();
  ASSERT_FALSE(paused());

  PlayerSettings::of(world()).pauseOnFocusLoss = false;
  person->windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  settle();
  EXPECT_FALSE(paused()) << "turned off, play goes on";
}

// ---------------------------------------------------------------- touch layout

TEST_F(SettingsWindow, AMovedTouchButtonIsWhereItWasPutAfterARestart) {
  prefsPath = (std::filesystem::path(::testing::TempDir()) /
               ("touch-layout-prefs-" + std::to_string(::getpid()) + ".sqlite3"))
                  .string();
  std::filesystem::remove(prefsPath);
  if (!openMenu()) GTEST_SKIP() << "no GL context or no window here (see the log)";
  openSettings();
  person->click(centreOf("Canvas/Settings/SettingsCard/TouchLayoutBtn"));
  settle();
  ASSERT_TRUE(at("Canvas/TouchLayout").activeSelf());
  auto* editor = at("Canvas/TouchLayout").getComponent<TouchLayoutPanel>();

  // Fire (control 0) dragged from its corner to the middle of the screen.
  const Vec2 fire = editor->screenRectOf(0).center();
  person->drag(fire, {640, 400}, 6);
  settle();
  EXPECT_NEAR(editor->screenRectOf(0).center().x, 640, 1.5f);
  EXPECT_NEAR(editor->screenRectOf(0).center().y, 400, 1.5f);
  // Jump dropped on the pause button's corner goes back where it was.
  const LayoutRect jump = editor->screenRectOf(3);
  person->drag(jump.center(), {1210, 70}, 6);
  settle();
  EXPECT_EQ(editor->screenRectOf(3), jump) << "the HUD keeps its corner";
  // Opacity from the editor's slider.
  person->click(sliderPoint("Canvas/TouchLayout/Toolbar/OpacitySlider", 0.999f));
  settle();
  EXPECT_FLOAT_EQ(PlayerSettings::of(world()).touchOpacity, 1.0f);
  const TouchLayout edited = TouchLayout::of(world());

  // A new run of the game on the same saved store: the controls in play are where they were put.
  AppOptions options;
  options.headless = true;
  options.prefsPath = prefsPath;
  options.scene = 1;
  GameSession again(options);
  ASSERT_TRUE(again.loadFirstScene());
  EXPECT_EQ(TouchLayout::of(again.world()), edited);
  EXPECT_FLOAT_EQ(PlayerSettings::of(again.world()).touchOpacity, 1.0f);
  TouchControls& touch = again.world().addSystem<TouchControls>();
  touch.setScreenSize(1280, 720);
  again.world().stepFrames(3, 0.025f);
  const PixelRect placed = touch.screenRect(TouchControls::buttons()[0]);
  EXPECT_NEAR(placed.x + placed.width / 2, 640, 1.5f);
  EXPECT_NEAR(placed.y + placed.height / 2, 400, 1.5f);
}

}  // namespace
}  // namespace outpost
