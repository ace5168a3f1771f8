// The shipped menu, scene 0 from the real files, played with the keyboard only: every screen's
// buttons can be reached, Enter presses them, the arrows step the settings and the back key
// leaves each panel and popup, until on the main screen it is the back-key handler's again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuScene.h"
#include "frontend/GameReturn.h"
#include "modes/SavedProgress.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/UiInput.h"

namespace outpost::testing {
namespace {

// Plays the menu through key presses, one frame to a key, and follows it by the path of the object
// that carries the focus outline. An empty path means that no outline is shown.
class MenuKeyboard : public MenuScene {
 protected:
  MenuKeyboard() {
    world.services().language = "English";
    UiInput::install(world);
  }

  // Pressed and let go between two frames; then the frame that sees it.
  void key(Key k) {
    inputOf(world).pressKey(k);
    inputOf(world).releaseKey(k);
    frames(1);
  }
  std::string focused() {
    SceneObject* o = EventSystem::of(world).focusShown();
    return o ? o->path() : "";
  }
  // Tabs until the outline is on `path`; false after a whole round without it.
  bool tabTo(const std::string& path) {
    // 40 is well above the longest round, the 13 stops of the settings, so a path that is never
    // reached ends in false rather than an endless loop.
    for (int i = 0; i < 40; ++i) {
      key(Key::Tab);
      if (focused() == path) return true;
    }
    return false;
  }
  // Where each Tab goes from the first one on, one round.
  std::vector<std::string> tabRound() {
    // Ends when the outline is back on the first stop, which is not listed twice. The limit of 40
    // catches a round that gets caught in a smaller circle and never meets its first stop again.
    std::vector<std::string> round;
    key(Key::Tab);
    const std::string first = focused();
    for (std::string at = first; !at.empty() && round.size() < 40;) {
      round.push_back(at);
      key(Key::Tab);
      at = focused();
      if (at == first) break;
    }
    return round;
  }
  // True once a back key on the main screen has given its warning and the next one would leave.
  // Needs an open menu, whose scene brings the `GameReturn`.
  bool armed() { return world.findFirst<GameReturn>()->isColos; }
};

// One row of the Tab test: the way to a screen and the full round expected there, compared stop by
// stop, so an extra button fails it as much as a lost one.
struct Screen {
  const char* name;
  std::vector<const char*> opening;  // buttons pressed, from the main screen, to get there
  std::vector<std::string> tabOrder;
};

TEST_F(MenuKeyboard, TabReachesEveryButtonAPlayerSeesInReadingOrder) {
  prefs.writeInt(SavedProgress::totalRewardGet, 7);  // no gift pops up in between
  prefs.writeInt(SavedProgress::LevelUnlocked, 2);
  const std::string mission = "Canvas/MissionChoice/Missions/Mission";
  // Only what can be pressed is a stop: with level 2 unlocked the missions end at tile 2, and the
  // shop shows Select but no Buy because gun 0 is owned. In the settings the round goes across the
  // card, from a slider to the button beside it, before it goes down.
  const Screen screens[] = {
      {"main",
       {},
       {"Canvas/Main/PlayCard/PlayBtn", "Canvas/Main/PlayCard/WeaponBtn",
        "Canvas/Main/PlayCard/SettingBtn", "Canvas/Main/FreeCoinsBtn", "Canvas/Main/MoreGamesBtn",
        "Canvas/Main/RateBtn", "Canvas/Main/CoinStoreBtn", "Canvas/Main/QuitBtn"}},
      {"mode choice",
       {"Canvas/Main/PlayCard/PlayBtn"},
       {"Canvas/ModeChoice/ModeBackBtn", "Canvas/ModeChoice/MissionModeBtn",
        "Canvas/ModeChoice/SurvivalModeBtn", "Canvas/NextBtn"}},
      {"missions, three unlocked",
       {"Canvas/Main/PlayCard/PlayBtn", "Canvas/NextBtn"},
       {"Canvas/MissionChoice/MissionBackBtn", mission + "0", mission + "1", mission + "2",
        "Canvas/NextBtn"}},
      {"gun shop",
       {"Canvas/Main/PlayCard/WeaponBtn"},
       {"Canvas/GunShop/ShopBackBtn", "Canvas/GunShop/SelectButton", "Canvas/GunShop/Gun0Btn",
        "Canvas/GunShop/Gun1Btn", "Canvas/GunShop/Gun2Btn", "Canvas/GunShop/Gun3Btn",
        "Canvas/GunShop/Gun4Btn"}},
      {"settings",
       {"Canvas/Main/PlayCard/SettingBtn"},
       {"Canvas/Settings/SettingsBackBtn", "Canvas/Settings/SettingsCard/AudioSlider",
        "Canvas/Settings/SettingsCard/FullscreenBtn", "Canvas/Settings/SettingsCard/SensSlider",
        "Canvas/Settings/SettingsCard/VsyncBtn", "Canvas/Settings/SettingsCard/VerticalSlider",
        "Canvas/Settings/SettingsCard/FrameCapBtn", "Canvas/Settings/SettingsCard/FovSlider",
        "Canvas/Settings/SettingsCard/FrameCounterBtn", "Canvas/Settings/SettingsCard/InvertBtn",
        "Canvas/Settings/SettingsCard/FocusPauseBtn", "Canvas/Settings/SettingsCard/ControlsBtn",
        "Canvas/Settings/SettingsCard/TouchLayoutBtn"}},
      {"quit question",
       {"Canvas/Main/QuitBtn"},
       {"QuitPanel/Panel/Card/YesBtn", "QuitPanel/Panel/Card/NoBtn"}},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    // A new start for each screen, because `opening` counts from the main panel.
    openMenu();
    for (const char* button : s.opening) {
      ASSERT_TRUE(press(button)) << button;
      frames(1);
    }
    EXPECT_EQ(tabRound(), s.tabOrder);
  }
  // The coin store's rows are made when it opens: the close button, then every row's buy button.
  openMenu();
  ASSERT_TRUE(press("Canvas/Main/CoinStoreBtn"));
  frames(1);
  std::vector<std::string> store = tabRound();
  // Close plus five rows. The rows share one path, so the loop below compares them all with the
  // same string; the round still ends properly because its first stop, the close button, has a
  // path of its own.
  ASSERT_EQ(store.size(), 6u);
  EXPECT_EQ(store.at(0), "CoinStorePanel/Backdrop/Card/CloseBtn");
  for (std::size_t i = 1; i < store.size(); ++i)
    EXPECT_EQ(store.at(i), "CoinStorePanel/Backdrop/Card/Panel/Row/BuyBtn");
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

TEST_F(MenuKeyboard, EnterOpensEachPanelAndTheBackKeyLeavesItWithoutArmingTheWayOut) {
  // All seven gifts count as taken. Otherwise the reward popup would be up, and it would hold the
  // focus and take the first back key.
  prefs.writeInt(SavedProgress::totalRewardGet, 7);
  openMenu();
  struct Panel {
    const char* opener;
    const char* shown;
  };
  const Panel panels[] = {
      {"Canvas/Main/PlayCard/PlayBtn", "Canvas/ModeChoice"},
      {"Canvas/Main/PlayCard/WeaponBtn", "Canvas/GunShop"},
      {"Canvas/Main/PlayCard/SettingBtn", "Canvas/Settings"},
      {"Canvas/Main/QuitBtn", "QuitPanel/Panel"},
      {"Canvas/Main/CoinStoreBtn", "CoinStorePanel"},
  };
  for (const Panel& p : panels) {
    SCOPED_TRACE(p.opener);
    // Works for every row because the back key at the end of the one before has returned to the
    // main screen.
    ASSERT_TRUE(tabTo(p.opener));
    key(Key::Enter);
    EXPECT_TRUE(shown(p.shown));
    EXPECT_FALSE(shown("Canvas/Main"));
    EXPECT_EQ(focused(), "") << "the pressed button went with its screen, and its outline too";
    key(Key::Escape);
    EXPECT_FALSE(shown(p.shown));
    EXPECT_TRUE(shown("Canvas/Main"));
    // Were the key also passed on to the back-key handler, a player closing two panels in a row
    // would leave the game.
    EXPECT_FALSE(armed()) << "a back key that closed a panel does not count towards leaving";
  }
  EXPECT_FALSE(world.services().quitRequested);

  // On the main screen there is nothing to go back to: the first press warns, the second leaves.
  key(Key::Escape);
  EXPECT_TRUE(armed());
  EXPECT_FALSE(world.services().quitRequested);
  key(Key::Escape);
  EXPECT_TRUE(world.services().quitRequested);
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

TEST_F(MenuKeyboard, TheGiftPopupClosesWithTheBackKeyAndHoldsTheFocusWhileItIsUp) {
  // The gifts are left untaken here, unlike in the tests above, so the popup is up.
  openMenu();
  ASSERT_TRUE(shown("RewardPanel/Panel")) << "up from the first frame";
  EXPECT_EQ(focused(), "");
  key(Key::Tab);
  EXPECT_EQ(focused(), "RewardPanel/Panel/Card/CloseBtn") << "the only thing a player can reach";
  // An arrow has nowhere to go either: the main screen's buttons behind the popup must stay out of
  // reach.
  key(Key::DownArrow);
  EXPECT_EQ(focused(), "RewardPanel/Panel/Card/CloseBtn");
  key(Key::Escape);
  EXPECT_FALSE(shown("RewardPanel/Panel"));
  EXPECT_FALSE(armed());
  // The outline went with the popup, so Tab begins again at the main screen's first button.
  key(Key::Tab);
  EXPECT_EQ(focused(), "Canvas/Main/PlayCard/PlayBtn");
}

TEST_F(MenuKeyboard, AMissionIsChosenAndStartedByKeys) {
  prefs.writeInt(SavedProgress::totalRewardGet, 7);
  prefs.writeInt(SavedProgress::LevelUnlocked, 4);
  openMenu();
  key(Key::Tab);  // Play
  key(Key::Enter);
  ASSERT_TRUE(shown("Canvas/ModeChoice"));
  ASSERT_TRUE(tabTo("Canvas/ModeChoice/MissionModeBtn"));
  key(Key::Enter);
  // The arrows move the outline away from the mission button without pressing anything, so the
  // mode stays on missions and Next leads to the mission panel.
  key(Key::RightArrow);
  key(Key::DownArrow);
  ASSERT_EQ(focused(), "Canvas/NextBtn");
  key(Key::Enter);
  ASSERT_TRUE(shown("Canvas/MissionChoice"));
  ASSERT_TRUE(tabTo("Canvas/MissionChoice/Missions/Mission0"));
  // One tile a press, 0 to 1 to 2 to 3. Level 4 is unlocked, so none of them is locked.
  for (int i = 0; i < 3; ++i) key(Key::RightArrow);
  EXPECT_EQ(focused(), "Canvas/MissionChoice/Missions/Mission3");
  key(Key::Enter);
  EXPECT_EQ(menu().MissionSelect, 3);
  ASSERT_TRUE(tabTo("Canvas/NextBtn"));
  key(Key::Enter);
  // Next starts the load with the mission picked by Enter; moving the outline to Next did not
  // disturb the choice.
  EXPECT_TRUE(requested(1, true)) << "the mission loads behind the loading screen";
  EXPECT_EQ(prefs.readInt(SavedProgress::SelectedLevel), 3);
}

TEST_F(MenuKeyboard, TheSettingsSlidersStepWithLeftAndRightAndAreSaved) {
  prefs.writeInt(SavedProgress::totalRewardGet, 7);
  openMenu();
  ASSERT_TRUE(tabTo("Canvas/Main/PlayCard/SettingBtn"));
  key(Key::Enter);
  ASSERT_TRUE(tabTo("Canvas/Settings/SettingsCard/AudioSlider"));
  // Left and right belong to the slider while it has the focus. At its upper end of 100 a step
  // right changes nothing.
  key(Key::RightArrow);
  EXPECT_EQ(slider("AudioSlider").value(), 100) << "already at the top";
  key(Key::LeftArrow);
  key(Key::LeftArrow);
  // A step is 5: 100, 95, 90.
  EXPECT_EQ(slider("AudioSlider").value(), 90);
  EXPECT_FLOAT_EQ(prefs.readFloat(SavedProgress::Volume), 90);
  EXPECT_EQ(text("Canvas/Settings/SettingsCard/SettingAudioText"), "90");

  // Down goes to the slider below, while Tab would stop at the fullscreen button beside it first.
  key(Key::DownArrow);
  EXPECT_EQ(focused(), "Canvas/Settings/SettingsCard/SensSlider");
  key(Key::RightArrow);
  EXPECT_EQ(slider("SensSlider").value(), 6) << "a step of one on its 1 to 10 scale";
  EXPECT_FLOAT_EQ(prefs.readFloat(SavedProgress::Senstivity), 6);
  // The back key leaves the panel even with a slider in focus.
  key(Key::Escape);
  EXPECT_TRUE(shown("Canvas/Main"));
}

}  // namespace
}  // namespace outpost::testing
