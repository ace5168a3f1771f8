// A person plays the shipped game in the real windowed loop: clicks, drags, mouse motion, keys
// and fingers arrive as SDL events, exactly the path a player's input takes, and the checks read
// the store, the panels and the player's view.
#include <gtest/gtest.h>

#include "PlayerWindow.h"
#include "app/SdlInputFeed.h"
#include "frontend/GameReturn.h"
#include "modes/LevelManager.h"
#include "modes/SavedProgress.h"
#include "modes/WeaponSystemControll.h"
#include "platform/engine/core/PlayerSettings.h"
#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/input/EngineInput.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/render/SceneCamera.h"
#include "platform/engine/render/WorldEffects.h"
#include "platform/kit/InputState.h"
#include "platform/kit/LookController.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponUnit.h"
#include "platform/touch/TouchControls.h"

namespace outpost {
namespace {

using testing::PlayerWindow;

// Joined with "/Card/CloseBtn" to reach the reward's close button.
constexpr const char* kReward = "RewardPanel/Panel";

class MenuWindow : public PlayerWindow {
 protected:
  // The menu as a first launch shows it: the login reward pops up and is closed by a click.
  bool openMenu(int width = 1280, int height = 720) {
    // False here means no window, and callers turn it into a skip. The false further down comes
    // after a recorded failure, which GoogleTest ranks above the caller's skip, so the test still
    // ends as failed.
    if (!start(0, width, height)) return false;
    if (!runUntil([&] { return at(kReward).activeSelf(); }, 6)) {
      ADD_FAILURE() << "the login reward never showed";
      return false;
    }
    person->click(centreOf(std::string(kReward) + "/Card/CloseBtn"));
    settle();
    // A non-fatal check: openMenu still returns true if the reward stays open, with the failure on
    // record.
    EXPECT_FALSE(at(kReward).activeSelf()) << "a click on its close button closes the reward";
    return true;
  }
  // Reads the saved total, not a number drawn on the menu, so a payment counts in these tests once
  // it is in the preference store.
  int coins() { return world().prefs().readInt(SavedProgress::TotalCash); }
};

TEST_F(MenuWindow, AClickClosesTheLoginRewardAndTheFreeCoinsButtonPaysAHundred) {
  // Starts the scene itself because openMenu would already have closed the reward, and the first
  // click here needs it still in front.
  if (!start(0)) GTEST_SKIP() << "no GL context or no window here (see the log)";
  ASSERT_TRUE(runUntil([&] { return at(kReward).activeSelf(); }, 6));
  // Taken with the reward showing, so it is the base for both checks: unchanged after the covered
  // click, 100 more after the second.
  const int before = coins();
  // The reward covers the menu: the frontmost takes the click, the button under it gets none.
  person->click(centreOf("Canvas/Main/FreeCoinsBtn"));
  settle();
  EXPECT_EQ(coins(), before);
  person->click(centreOf(std::string(kReward) + "/Card/CloseBtn"));
  settle();
  EXPECT_FALSE(at(kReward).activeSelf());
  person->click(centreOf("Canvas/Main/FreeCoinsBtn"));
  settle();
  EXPECT_EQ(coins(), before + 100);
  EXPECT_EQ(errors(), 0);
}

TEST_F(MenuWindow, DraggingTheVolumeSliderSetsTheStoredVolume) {
  if (!openMenu()) GTEST_SKIP() << "no GL context or no window here (see the log)";
  person->click(centreOf("Canvas/Main/PlayCard/SettingBtn"));
  settle();
  ASSERT_TRUE(at("Canvas/Settings").activeSelf()) << "the settings opened";
  // The drag ends are fractions of the track's own rectangle, so the test holds wherever the
  // layout puts the slider. On a track 400 wide the pointer goes down 360 from the left edge and
  // comes up at 100.
  const LayoutRect track = screenRectOf("Canvas/Settings/SettingsCard/AudioSlider");
  const float y = track.y + track.height / 2;
  person->drag({track.x + track.width * 0.9f, y}, {track.x + track.width * 0.25f, y});
  settle();
  // A quarter of the track is stored as 25, not 0.25; anything within 2 of that passes.
  EXPECT_NEAR(world().prefs().readFloat(SavedProgress::Volume), 25.0f, 2.0f);
}

// A click lands on the button drawn under it whatever the window's shape.
struct Shape {
  int width, height;
  // Ends up in the generated test name, so it must be unique in its list and hold only letters,
  // digits and underscores.
  const char* name;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Shape.
// Without it a failure would print the parameter as raw bytes.
void PrintTo(const Shape& shape, std::ostream* out) {
  *out << shape.width << "x" << shape.height;
}

class MenuAtShape : public MenuWindow, public ::testing::WithParamInterface<Shape> {};

// Click points come from the layout at the current window size. Going to the mode choice and back
// checks buttons on two different panels at that shape.
TEST_P(MenuAtShape, TheButtonUnderTheClickIsTheOnePressed) {
  if (!openMenu(GetParam().width, GetParam().height))
    GTEST_SKIP() << "no GL context or no window here (see the log)";
  person->click(centreOf("Canvas/Main/PlayCard/PlayBtn"));
  settle();
  EXPECT_TRUE(at("Canvas/ModeChoice").activeSelf()) << "Play opens the choice of mode";
  person->click(centreOf("Canvas/ModeChoice/ModeBackBtn"));
  settle();
  EXPECT_TRUE(at("Canvas/Main").activeSelf()) << "Back returns to the main panel";
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuAtShape,
                         ::testing::Values(Shape{1024, 768, "tablet_4_3"},
                                           Shape{1280, 720, "wide_16_9"},
                                           Shape{1560, 720, "tall_phone_19_5_9"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- in a mission

class MissionWindow : public PlayerWindow {
 protected:
  // Starts the mission and returns only when a shot can be fired, which the tests below rely on.
  // As in openMenu, false means either no window or a failure already recorded.
  bool play(bool touch = false, int width = 1280, int height = 720) {
    if (!start(1, width, height, touch)) return false;
    // Both pointers are looked up once and belong to the world, so they hold only as long as that
    // scene's player does.
    look = world().findFirst<LookController>();
    vitals = world().findFirst<PlayerVitals>();
    if (!look || !vitals) {
      ADD_FAILURE() << "the mission has no player";
      return false;
    }
    // In play once the loadout has switched to the chosen gun (a second after the start) and
    // the gun is ready in hand.
    if (!runUntil(
            [&] {
              // The gun must be there because bulletsLeft() dereferences it. Waiting past 2 on the
              // level clock leaves the switch at about one second behind, so the gun cannot change
              // in the middle of a test.
              return inputOf(world()).inPlay() && WeaponSystemControll::weaponInHand() &&
                     world().time().levelTime() > 2;
            },
            5)) {
      ADD_FAILURE() << "the mission never came into play";
      return false;
    }
    return true;
  }
  LevelManager& manager() { return *world().findFirst<LevelManager>(); }
  bool paused() { return at("HUD/PauseMenu").activeSelf(); }
  // Needs a gun in hand, which play() has waited for; there is no null check here.
  int bulletsLeft() { return WeaponSystemControll::weaponInHand()->bulletsLeft; }
  // The window goes to the background and comes back, as an Alt+Tab does.
  void switchAwayAndBack() {
    // Both events are queued before settle() runs the loop, so the loss and the return are handled
    // within one wait.
    person->windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    person->windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, 3);
    settle();
  }

  // Null until play() succeeds. Tests that call start() directly must not use these two.
  LookController* look = nullptr;
  PlayerVitals* vitals = nullptr;
};

TEST_F(MissionWindow, MouseMotionTurnsTheViewByTheSensitivitysAngle) {
  if (!play()) GTEST_SKIP() << "no GL context or no window here (see the log)";
  ASSERT_TRUE(loop.mouseCaptured()) << "in play the mouse is captured";
  // Degrees of view per pixel of motion: the player's degrees per pixel are turned into look
  // units, then scaled by the input's and the controller's sensitivities. With 0.1 degrees per
  // pixel, 2 degrees per unit and sensitivities of 1 and 2, that is 0.1 / 2 * 1 * 2 = 0.1, so 120
  // pixels turn the view by 12 degrees.
  const float perPixel = PlayerSettings::of(world()).mouseDegreesPerPixel() /
                         PlayerSettings::kDegreesPerLookUnit *
                         world().findFirst<InputState>()->lookSensitivity * look->sensitivity;
  const float yaw = look->yaw, pitch = look->pitch;
  // The two axes move in separate events, so a mix-up of yaw and pitch would show in the checks.
  person->turnMouse(120, 0);
  person->turnMouse(0, 40, 2);
  settle();
  EXPECT_NEAR(look->yaw - yaw, 120 * perPixel, 0.01f) << "right turns right";
  EXPECT_NEAR(look->pitch - pitch, 40 * perPixel, 0.01f) << "down looks down";
}

TEST_F(MissionWindow, AClickFiresAShotThatFlashesOnTheGunAndThrowsUpDustWhereItStrikes) {
  if (!play()) GTEST_SKIP() << "no GL context or no window here (see the log)";
  // Positive pitch looks down. It is set directly so that the aim doesn't depend on the mouse
  // path, and the frames after it let the camera follow before the shot.
  look->pitch = 30;  // at the road a few metres ahead
  frames(2);
  // The list also holds effects from before the click, so its length marks where the new ones
  // begin: with 3 before and 5 after, only entries 3 and 4 are looked at.
  const std::size_t before = WorldEffects::of(world()).started().size();
  const int bullets = bulletsLeft();
  person->click(windowSize() * 0.5f);
  settle();
  EXPECT_EQ(bulletsLeft(), bullets - 1) << "one click, one shot";
  bool flash = false, dust = false;
  const auto& started = WorldEffects::of(world()).started();
  for (std::size_t i = before; i < started.size(); ++i) {
    // Kind and view-model flag must match on the same entry, so a flash out in the world, such as
    // another shooter's, does not count.
    flash = flash || (started[i].kind == EffectKind::MuzzleFlash && started[i].onViewModel);
    dust = dust || started[i].kind == EffectKind::Puff;
  }
  EXPECT_TRUE(flash) << "a flash at the muzzle of the gun in hand";
  EXPECT_TRUE(dust) << "dust off the road";
}

TEST_F(MissionWindow, HoldingTheRightButtonWithTheSniperLooksThroughItsScopeUntilLetGo) {
  if (!play()) GTEST_SKIP() << "no GL context or no window here (see the log)";
  WeaponInventory& inventory = *world().findFirst<WeaponInventory>();
  // -1 stands for none found and fails the assertion below. If several guns have a scope, the last
  // one in the inventory is used.
  int sniper = -1;
  for (int i = 0; i < inventory.count(); ++i)
    if (inventory.unitAt(i)->scopeOverlay) sniper = i;
  ASSERT_GE(sniper, 0) << "the player carries a scoped gun";
  // Marked as owned before the switch, so the test does not depend on which guns the saved game
  // holds.
  inventory.unitAt(sniper)->haveWeapon = true;
  inventory.SwitchWeapon(sniper);
  // Waits for both conditions: the new index alone would not show that the switch has ended, and
  // the scope is tried only with the gun ready.
  ASSERT_TRUE(
      runUntil([&] { return inventory.currentWeapon == sniper && !inventory.isSwitching(); }, 3));
  const SceneCamera& camera = *world().findFirst<SceneCamera>();
  // Read before the button goes down, as the reference for both the zoomed and the restored view.
  const float base = camera.viewFieldOfView();
  const Vec2 middle = windowSize() * 0.5f;
  person->pressMouse(middle, 1, SDL_BUTTON_RIGHT);
  settle();
  frames(20);
  // The zoom factor multiplies the field of view: a base of 60 with a factor of 0.5 must come
  // within half a degree of 30. The extra frames before this give the view time to get there.
  EXPECT_NEAR(camera.viewFieldOfView(), base * inventory.unitAt(sniper)->zoomFactor, 0.5f);
  EXPECT_LT(look->sensitivityScale, 1) << "the look slows with the view";
  EXPECT_TRUE(at("HUD/ScopeView/Scope").activeSelf());
  EXPECT_FALSE(at("HUD/Combat/Crosshair").activeSelf());
  person->releaseMouse(middle, 1, SDL_BUTTON_RIGHT);
  settle();
  frames(20);
  // Much tighter than the zoomed check, because the view must return to its starting angle and not
  // merely come near it.
  EXPECT_NEAR(camera.viewFieldOfView(), base, 0.01f);
  EXPECT_FLOAT_EQ(look->sensitivityScale, 1);
  EXPECT_FALSE(at("HUD/ScopeView/Scope").activeSelf());
}

TEST_F(MissionWindow, PauseFreesTheMouseAndResumeCapturesItAgain) {
  if (!play()) GTEST_SKIP() << "no GL context or no window here (see the log)";
  person->tapKey(SDL_SCANCODE_ESCAPE);
  settle();
  ASSERT_TRUE(paused());
  EXPECT_FALSE(loop.mouseCaptured()) << "the pause panel wants the pointer";
  person->click(centreOf("HUD/PauseMenu/Resume"));
  settle();
  EXPECT_FALSE(paused());
  EXPECT_EQ(world().timeScale(), 1.0f);
  EXPECT_TRUE(loop.mouseCaptured()) << "back in play, the mouse turns the view again";

  // Back from another window the pointer stays free, so the HUD's pause button can be clicked
  // (for a player who keeps play going in the background; by default it pauses).
  PlayerSettings::of(world()).pauseOnFocusLoss = false;
  switchAwayAndBack();
  EXPECT_FALSE(loop.mouseCaptured());
  // The baseline for the rest of the test: it must survive the click on the pause button, the one
  // on Resume and the one that recaptures the mouse, and drop only at the last click.
  const int bullets = bulletsLeft();
  person->click(centreOf("HUD/PlayPanel/Pause"));
  settle();
  EXPECT_TRUE(paused()) << "the pause button took the click";
  EXPECT_EQ(bulletsLeft(), bullets) << "a click on the UI fires no shot";
  EXPECT_FALSE(loop.mouseCaptured());
  person->click(centreOf("HUD/PauseMenu/Resume"));
  settle();
  EXPECT_TRUE(loop.mouseCaptured());

  // A click into the view brings play back without a shot.
  switchAwayAndBack();
  person->click(windowSize() * 0.5f);
  settle();
  EXPECT_TRUE(loop.mouseCaptured());
  EXPECT_EQ(bulletsLeft(), bullets) << "the click that returns to the game is no shot";
  // From then on a click fires.
  person->click(windowSize() * 0.5f);
  settle();
  // Asks only for fewer bullets, not for exactly one less.
  EXPECT_LT(bulletsLeft(), bullets);
  EXPECT_EQ(errors(), 0);
}

TEST_F(MissionWindow, EscapePausesAndResumesAndThePlayerPlaysOn) {
  if (!play()) GTEST_SKIP() << "no GL context or no window here (see the log)";
  // The second round shows that resuming leaves the pause ready to be used again.
  for (int round = 0; round < 2; ++round) {
    person->tapKey(SDL_SCANCODE_ESCAPE);
    settle();
    EXPECT_TRUE(paused());
    EXPECT_EQ(world().timeScale(), 0.0f);
    person->tapKey(SDL_SCANCODE_ESCAPE);
    settle();
    EXPECT_FALSE(paused());
    EXPECT_EQ(world().timeScale(), 1.0f);
  }
  EXPECT_FALSE(world().services().quitRequested) << "Escape never quits from play";
  // The instance pointer may be null in a mission, and that counts as not armed.
  EXPECT_FALSE(GameReturn::_ins && GameReturn::_ins->isColos) << "nor arms the quit";
  EXPECT_TRUE(loop.mouseCaptured());
  // The player's input is live: a held W walks.
  const Vec3 from = vitals->node().position();
  person->pressKey(SDL_SCANCODE_W);
  person->releaseKey(SDL_SCANCODE_W, 30);
  settle();
  // Distance ignores direction, so this shows that the player moves, not that W means forward.
  EXPECT_GT(distance(vitals->node().position(), from), 1.0f);
  const float yaw = look->yaw;
  person->turnMouse(50, 0);
  settle();
  EXPECT_NE(look->yaw, yaw);
}

TEST_F(MissionWindow, EscapeOverTheReviveOfferOrAnEndPanelStacksNoPause) {
  if (!play()) GTEST_SKIP() << "no GL context or no window here (see the log)";
  // Damage far beyond what the player can take, given directly so that the revive offer doesn't
  // depend on enemies hitting.
  vitals->ApplyDamage(1000);
  frames(1);
  ASSERT_TRUE(at("HUD/RevivePanel").activeSelf());
  EXPECT_FALSE(loop.mouseCaptured()) << "the revive offer wants the pointer";
  person->tapKey(SDL_SCANCODE_ESCAPE);
  settle();
  EXPECT_FALSE(paused());
  // The time scale is checked as well as the panel, since an Escape taken as a resume would
  // restart time behind the offer.
  EXPECT_EQ(world().timeScale(), 0.0f) << "a dead player's game stays stopped";
  EXPECT_TRUE(at("HUD/RevivePanel").activeSelf());

  // Declining the offer is what brings up the failure panel, so one test covers both panels in the
  // order a player meets them.
  person->click(centreOf("HUD/RevivePanel/Card/GiveUp"));
  settle();
  ASSERT_TRUE(at("HUD/MissionFailed").activeSelf());
  person->tapKey(SDL_SCANCODE_ESCAPE);
  settle();
  EXPECT_FALSE(paused()) << "no pause over the failure panel";
  EXPECT_TRUE(at("HUD/MissionFailed").activeSelf());
  EXPECT_FALSE(world().services().quitRequested);
}

TEST_F(MissionWindow, EscapeOverTheMissionCompletePanelStacksNoPause) {
  if (!play()) GTEST_SKIP() << "no GL context or no window here (see the log)";
  // Completes the mission by a direct call, so no objectives have to be played; the frames after
  // it let the panel open.
  manager().LevelCompletedFun();
  frames(2);
  ASSERT_TRUE(at("HUD/MissionComplete").activeSelf());
  EXPECT_FALSE(loop.mouseCaptured()) << "the end panel wants the pointer";
  person->tapKey(SDL_SCANCODE_ESCAPE);
  settle();
  EXPECT_FALSE(paused());
  EXPECT_TRUE(at("HUD/MissionComplete").activeSelf());
}

// ---------------------------------------------------------------- fingers

TEST_F(MissionWindow, AFingerTapsTheHudsButtonsAndSteersWithTheStick) {
  // The flag is passed on to start() and asks for a touch session; the mouse tests leave it false.
  if (!play(true)) GTEST_SKIP() << "no GL context or no window here (see the log)";
  TouchControls* touch = world().system<TouchControls>();
  ASSERT_NE(touch, nullptr);
  EXPECT_TRUE(touch->shown()) << "in play the on-screen controls show";

  person->tap(1, centreOf("HUD/PlayPanel/Pause"), windowSize());
  settle();
  EXPECT_TRUE(paused()) << "a tap on the pause button presses it";
  EXPECT_FALSE(touch->shown()) << "the controls hide under the pause panel";
  person->tap(2, centreOf("HUD/PauseMenu/Resume"), windowSize());
  settle();
  EXPECT_FALSE(paused());
  EXPECT_TRUE(touch->shown());

  // A thumb on the stick, pushed up, walks forward.
  const Vec3 from = vitals->node().position();
  // Screen y grows downwards, so subtracting the radius pushes the thumb up to the stick's rim:
  // from a centre of (200, 500) with radius 80 to (200, 420). The lift is given at the rim too, as
  // the thumb never slides back.
  const Vec2 stick = touch->stickCentre();
  person->finger(SDL_FINGERDOWN, 3, stick, windowSize());
  person->finger(SDL_FINGERMOTION, 3, stick - Vec2{0, touch->stickRadius()}, windowSize(), 2);
  person->finger(SDL_FINGERUP, 3, stick - Vec2{0, touch->stickRadius()}, windowSize(), 40);
  settle();
  EXPECT_GT(distance(vitals->node().position(), from), 1.0f);
}

TEST_F(MissionWindow, AFingerOnAHudButtonNeitherTurnsTheViewNorFires) {
  if (!play(true)) GTEST_SKIP() << "no GL context or no window here (see the log)";
  const float yaw = look->yaw;
  const int bullets = bulletsLeft();
  const Vec2 grenade = centreOf("HUD/Combat/Grenade");
  person->finger(SDL_FINGERDOWN, 5, grenade, windowSize());
  // Five moves of 30 pixels, 150 to the left in total, soon leave the button. The touch must still
  // belong to the button it began on.
  for (int i = 1; i <= 5; ++i)
    person->finger(SDL_FINGERMOTION, 5, grenade - Vec2{30.0f * float(i), 0}, windowSize(), 1 + i);
  person->finger(SDL_FINGERUP, 5, grenade - Vec2{150, 0}, windowSize(), 8);
  settle();
  // Exact equality: even a tiny turn of the view fails.
  EXPECT_EQ(look->yaw, yaw) << "dragging from a button is not a look";
  EXPECT_EQ(bulletsLeft(), bullets);
  // The same drag from open ground does look.
  const Vec2 open{windowSize().x * 0.6f, windowSize().y * 0.55f};
  person->finger(SDL_FINGERDOWN, 6, open, windowSize());
  for (int i = 1; i <= 5; ++i)
    person->finger(SDL_FINGERMOTION, 6, open - Vec2{30.0f * float(i), 0}, windowSize(), 1 + i);
  person->finger(SDL_FINGERUP, 6, open - Vec2{150, 0}, windowSize(), 8);
  settle();
  EXPECT_NE(look->yaw, yaw);
}

// The on-screen controls keep off the ammo count, the grenade button, the health bar and the
// pause button on any phone or tablet shape, in both play scenes.
struct HudCase {
  // The HUD elements are given as paths because the two play scenes keep them under different
  // parents: the mission has its ammo under HUD/Combat, the other scene under HUD/PlayPanel.
  int scene;
  Shape shape;
  const char* ammo;
  const char* grenade;
  const char* health;
  const char* healthCaption;
  const char* pause;
};

void PrintTo(const HudCase& c, std::ostream* out) {
  *out << "scene " << c.scene << " at " << c.shape.width << "x" << c.shape.height;
}

class TouchOverHud : public MissionWindow, public ::testing::WithParamInterface<HudCase> {};

// Two rectangles are apart when a gap separates them on at least one axis. Touching edges count as
// apart: one that ends at x 100 does not cover one that starts there.
bool apart(const PixelRect& a, const LayoutRect& b) {
  return a.right() <= b.x || b.xMax() <= a.x || a.bottom() <= b.y || b.y + b.height <= a.y;
}

TEST_P(TouchOverHud, TheControlsCoverNoneOfTheHud) {
  const HudCase& c = GetParam();
  // Calls start() and not play(), since only the layout matters here and no gun or player is
  // needed. The few frames after it let the controls and the HUD take their places.
  if (!start(c.scene, c.shape.width, c.shape.height, true))
    GTEST_SKIP() << "no GL context or no window here (see the log)";
  frames(3);
  TouchControls* touch = world().system<TouchControls>();
  ASSERT_NE(touch, nullptr);
  for (const char* path : {c.ammo, c.grenade, c.health, c.healthCaption, c.pause}) {
    const LayoutRect hud = screenRectOf(path);
    for (const TouchButton& b : TouchControls::buttons())
      EXPECT_TRUE(apart(touch->screenRect(b), hud)) << b.label << " covers " << path;
    const float r = touch->stickRadius();
    const Vec2 s = touch->stickCentre();
    // The round stick is tested by its bounding square, which is stricter than the circle: a HUD
    // element in the square's corner fails though the circle misses it. For a centre of (200, 500)
    // and radius 80 the square starts at (120, 420) and is 160 wide.
    EXPECT_TRUE(apart({s.x - r, s.y - r, 2 * r, 2 * r}, hud)) << "the stick covers " << path;
  }
}

// Three shapes in two scenes give six cases. A new HUD element needs a field in HudCase, a path in
// both entries here and a place in the list the test loops over.
std::vector<HudCase> hudCases() {
  std::vector<HudCase> cases;
  for (Shape shape : {Shape{1024, 768, "tablet_4_3"}, Shape{1280, 720, "wide_16_9"},
                      Shape{2340, 1080, "tall_phone_19_5_9"}}) {
    cases.push_back({1, shape, "HUD/Combat/Ammo", "HUD/Combat/Grenade", "HUD/Vitals/Health",
                     "HUD/Vitals/HealthCaption", "HUD/PlayPanel/Pause"});
    cases.push_back({2, shape, "HUD/PlayPanel/Ammo", "HUD/PlayPanel/Grenade",
                     "HUD/PlayPanel/Health", "HUD/PlayPanel/HealthCaption", "HUD/PlayPanel/Pause"});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Scenes, TouchOverHud, ::testing::ValuesIn(hudCases()),
                         [](const auto& info) {
                           // The scene prefix keeps names unique, as every shape occurs once per
                           // scene: mission_wide_16_9 and survival_wide_16_9. Any scene other than
                           // 1 is named survival, so a third scene would need its own prefix.
                           return std::string(info.param.scene == 1 ? "mission_" : "survival_") +
                                  info.param.shape.name;
                         });

}  // namespace
}  // namespace outpost
