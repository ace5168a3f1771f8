// The shipped game in the real windowed loop, its menus worked with key events from SDL's queue
// as a keyboard gives them: Tab and the arrows move a visible outline, Enter opens what it is on,
// the back key leaves a popup or panel and, on the menu's main screen, starts the way out of the
// game. In play the keys are the player's and no outline shows.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "PlayerWindow.h"
#include "frontend/GameReturn.h"
#include "platform/engine/core/WorldSystem.h"
#include "platform/engine/input/EngineInput.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/render/Image.h"
#include "platform/engine/render/Screenshot.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/kit/PlayerVitals.h"

namespace outpost {
namespace {

// Keeps the picture of the frame it is asked for, drawn and not yet shown.
class FrameGrab : public WorldSystem {
 public:
  void endFrame(World&) override {
    if (!wanted) return;
    wanted = false;
    picture = Screenshot::capture(int(size.x), int(size.y));
  }
  Vec2 size;
  bool wanted = false;
  std::optional<Image> picture;
};

class KeyboardWindow : public testing::PlayerWindow {
 protected:
  bool begin(int scene) {
    if (!start(scene)) return false;
    grab = &world().addSystem<FrameGrab>();
    grab->size = windowSize();
    return true;
  }
  // Tapped as a finger does, held a few frames, and the frames until it has arrived.
  void key(SDL_Scancode k) {
    person->tapKey(k);
    settle();
  }
  void shiftTab() {
    person->pressKey(SDL_SCANCODE_LSHIFT);
    person->tapKey(SDL_SCANCODE_TAB, 2);
    person->releaseKey(SDL_SCANCODE_LSHIFT, 7);
    settle();
  }
  std::string focused() {
    SceneObject* o = EventSystem::of(world()).focusShown();
    return o ? o->path() : "";
  }
  bool shown(const std::string& path) { return at(path).activeSelf(); }
  const Image& picture() {
    grab->wanted = true;
    frames(1);
    return grab->picture.value();
  }

  FrameGrab* grab = nullptr;
};

// The outline's band is warm white; nothing else on the menu is.
bool isOutline(Rgba8 p) {
  return p.r > 230 && p.g > 200 && p.b < 140;
}

TEST_F(KeyboardWindow, TheMenuIsPlayedByKeysWithAnOutlineOnTheFocusedButton) {
  if (!begin(0)) GTEST_SKIP() << "no GL context or no window here (see the log)";
  const GameReturn& backKey = *GameReturn::_ins;
  ASSERT_TRUE(runUntil([&] { return shown("RewardPanel/Panel"); }, 6)) << "the login gift";
  key(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(shown("RewardPanel/Panel")) << "the back key closes the gift";
  EXPECT_FALSE(backKey.isColos) << "and is not counted towards leaving";

  key(SDL_SCANCODE_TAB);
  EXPECT_EQ(focused(), "Canvas/Main/PlayCard/PlayBtn") << "the first Tab shows the first button";
  key(SDL_SCANCODE_DOWN);
  ASSERT_EQ(focused(), "Canvas/Main/PlayCard/WeaponBtn");

  const Image& shot = picture();
  const std::string png = testing::buildFile("menu-keyboard-focus.png");
  EXPECT_TRUE(Screenshot::writePng(shot, png)) << png;
  const LayoutRect weapon = screenRectOf("Canvas/Main/PlayCard/WeaponBtn");
  const LayoutRect play = screenRectOf("Canvas/Main/PlayCard/PlayBtn");
  const int middle = int(weapon.center().y), centre = int(weapon.center().x);
  // The band lies just outside the button, on every side, and round no other button.
  EXPECT_TRUE(isOutline(shot.at(int(weapon.x) - 4, middle)));
  EXPECT_TRUE(isOutline(shot.at(int(weapon.xMax()) + 3, middle)));
  EXPECT_TRUE(isOutline(shot.at(centre, int(weapon.y) - 4)));
  EXPECT_TRUE(isOutline(shot.at(centre, int(weapon.yMax()) + 3)));
  EXPECT_FALSE(isOutline(shot.at(int(play.x) - 4, int(play.center().y))));
  EXPECT_FALSE(isOutline(shot.at(centre, middle))) << "the button's face stays as it was";

  key(SDL_SCANCODE_DOWN);
  key(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(shown("Canvas/Settings"));
  key(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(shown("Canvas/Main"));
  EXPECT_FALSE(backKey.isColos) << "the back key that left the settings is not the game's";

  key(SDL_SCANCODE_TAB);
  EXPECT_EQ(focused(), "Canvas/Main/PlayCard/SettingBtn") << "back on what opened the panel";
  for (int i = 0; i < 3; ++i) shiftTab();
  EXPECT_EQ(focused(), "Canvas/Main/QuitBtn") << "Shift+Tab goes back round past the first";
  key(SDL_SCANCODE_KP_ENTER);
  EXPECT_TRUE(shown("QuitPanel/Panel"));
  key(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(shown("QuitPanel/Panel"));
  EXPECT_FALSE(world().services().quitRequested);

  key(SDL_SCANCODE_TAB);
  EXPECT_NE(focused(), "");
  person->click({600, 150});  // the sky: no button, yet the pointer is in use
  settle();
  EXPECT_EQ(focused(), "") << "a mouse player sees no outline";

  key(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(backKey.isColos) << "on the main screen the first back press warns";
  EXPECT_FALSE(world().services().quitRequested);
  key(SDL_SCANCODE_AC_BACK);
  EXPECT_TRUE(world().services().quitRequested) << "a phone's back key is the same back key";
  EXPECT_EQ(errors(), 0);
}

TEST_F(KeyboardWindow, AMissionsPanelsAnswerTheKeysAndPlayDoesNot) {
  if (!begin(1)) GTEST_SKIP() << "no GL context or no window here (see the log)";
  ASSERT_TRUE(runUntil([&] { return inputOf(world()).inPlay(); }, 5));
  key(SDL_SCANCODE_TAB);
  EXPECT_EQ(focused(), "") << "in play Tab is no menu key";

  key(SDL_SCANCODE_ESCAPE);
  ASSERT_TRUE(shown("HUD/PauseMenu"));
  key(SDL_SCANCODE_TAB);
  EXPECT_EQ(focused(), "HUD/PauseMenu/Resume");
  key(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(shown("HUD/PauseMenu"));
  EXPECT_EQ(world().timeScale(), 1);
  EXPECT_TRUE(inputOf(world()).inPlay());
  EXPECT_EQ(focused(), "");

  world().findFirst<PlayerVitals>()->ApplyDamage(1000);
  frames(1);
  ASSERT_TRUE(shown("HUD/RevivePanel"));
  key(SDL_SCANCODE_TAB);
  EXPECT_EQ(focused(), "HUD/RevivePanel/Card/Revive");
  key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(focused(), "HUD/RevivePanel/Card/GiveUp");
  key(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(shown("HUD/RevivePanel"));
  ASSERT_TRUE(shown("HUD/MissionFailed"));
  key(SDL_SCANCODE_TAB);
  EXPECT_EQ(focused(), "HUD/MissionFailed/Retry");
  key(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(focused(), "HUD/MissionFailed/Home");
  EXPECT_EQ(errors(), 0);
}

}  // namespace
}  // namespace outpost
