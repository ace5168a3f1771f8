/*
 * Drives scene 0 headless, through MainMenuManager calls or button presses by path, and compares
 * what the scene shows with what the preference store holds. openMenu() has to come before
 * anything that reads the scene, since it builds it and runs its first frame. The store and the
 * audio world belong to the fixture and its world, not to the scene, so a second openMenu() in one
 * test acts as a restart with saved progress. Where a test also inspects the loading screen,
 * requested() comes last, because it runs frames until the load is over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuScene.h"
#include "modes/SavedProgress.h"
#include "support/PartWayFault.h"

namespace outpost::testing {
namespace {

// The order is the panel numbering: an index here must equal MainMenuManager::currentPanel() and
// the numbers in the tests, so 0 is Main, 1 the gun shop and 3 the mission choice.
const std::vector<std::string> kPanels{"Canvas/Main", "Canvas/GunShop", "Canvas/ModeChoice",
                                       "Canvas/MissionChoice", "Canvas/Settings"};

class MainMenu : public MenuScene {
 protected:
  // Gives the index of the active panel, or -1 when none is. The scan doesn't stop at the first
  // hit, so a second active panel is reported as a failure; the later index is then returned.
  int shownPanel() {
    int found = -1;
    for (std::size_t i = 0; i < kPanels.size(); ++i)
      if (shown(kPanels[i])) {
        EXPECT_EQ(found, -1) << "two panels shown";
        found = int(i);
      }
    return found;
  }
  // Reads the store, not the coin label, which is checked separately after a frame has run.
  int cash() { return prefs.readInt(SavedProgress::TotalCash); }
  bool buyShown() { return shown("Canvas/GunShop/BuyBtn"); }
  bool selectShown() { return shown("Canvas/GunShop/SelectButton"); }
  std::string price() { return text("Canvas/GunShop/PriceCard/GunPrice"); }
  // The toast is detected by its log line, so a test that expects none must first clear what
  // earlier steps logged.
  bool toastAsked() { return countLog(LogLevel::Info, "提示信息:您的金币不足") > 0; }
};

TEST_F(MainMenu, FreshInstallShowsNoCoinsOnlyMissionZeroAndTheFirstGunOwned) {
  openMenu();
  EXPECT_EQ(text("Canvas/TopBar/CoinBox/TotalText"), "0");
  EXPECT_EQ(prefs.readInt(SavedProgress::gunKey(0)), 1);
  EXPECT_EQ(shownPanel(), 0);
  // -1 means nothing picked yet; 0 would be a real mission or gun.
  EXPECT_EQ(menu().MissionSelect, -1);
  EXPECT_EQ(menu().GunChoosed, -1);

  menu().MissionBtnFun();
  EXPECT_TRUE(missionTile(0).getComponent<Button>()->isUsable());
  EXPECT_FLOAT_EQ(missionTile(0).getComponent<CanvasGroup>()->alpha(), 1.0f);
  for (int i = 1; i < 20; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(missionTile(i).getComponent<Button>()->isUsable());
    EXPECT_FLOAT_EQ(missionTile(i).getComponent<CanvasGroup>()->alpha(), 0.5f);
  }

  menu().WeaponBtnFun();
  EXPECT_TRUE(selectShown());
  EXPECT_FALSE(buyShown());
  // Gun 1 is not owned on a fresh install, so the same panel must swap Select for Buy and show a
  // price.
  menu().ShowClickedGun(1);
  EXPECT_TRUE(buyShown());
  EXPECT_FALSE(selectShown());
  EXPECT_EQ(price(), "4000");
  EXPECT_TRUE(shown("Canvas/GunShop/GunStage/Gun1Model"));
  EXPECT_FALSE(shown("Canvas/GunShop/GunStage/Gun0Model"));
}

TEST_F(MainMenu, MissionsUpToTheUnlockedOneOpenTheRestDimmed) {
  // The unlocked number is inclusive: 4 opens missions 0 to 4, five tiles, and leaves 5 to 19
  // dimmed.
  prefs.writeInt(SavedProgress::LevelUnlocked, 4);
  openMenu();
  menu().MainPlayFun();
  menu().NextButtonFun();  // missions are the mode chosen by default
  ASSERT_EQ(shownPanel(), 3);
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    const bool open = i <= 4;
    EXPECT_EQ(missionTile(i).getComponent<Button>()->isUsable(), open);
    EXPECT_FLOAT_EQ(missionTile(i).getComponent<CanvasGroup>()->alpha(), open ? 1.0f : 0.5f);
  }
  // The locked neighbour goes first, while the selection is still -1, so a press that slipped
  // through would show as 5.
  EXPECT_FALSE(press("Canvas/MissionChoice/Missions/Mission5"));
  EXPECT_EQ(menu().MissionSelect, -1);
  EXPECT_TRUE(press("Canvas/MissionChoice/Missions/Mission4"));
  EXPECT_EQ(menu().MissionSelect, 4);
}

TEST_F(MainMenu, EachButtonOpensItsPanelAndOnlyModeAndMissionPanelsShowNext) {
  struct Case {
    const char* button;
    int panel;
    bool next;
  };
  // One continuous walk, not independent cases: each row presses a button on the panel the row
  // before opened. NextBtn expects panel 3 because the PlayBtn row just above it left panel 2
  // open, so rows can't be reordered or dropped singly.
  const Case cases[] = {
      {"Canvas/Main/PlayCard/PlayBtn", 2, true},
      {"Canvas/ModeChoice/ModeBackBtn", 0, false},
      {"Canvas/Main/PlayCard/WeaponBtn", 1, false},
      {"Canvas/GunShop/ShopBackBtn", 0, false},
      {"Canvas/Main/PlayCard/SettingBtn", 4, false},
      {"Canvas/Settings/SettingsBackBtn", 0, false},
      {"Canvas/Main/PlayCard/PlayBtn", 2, true},
      {"Canvas/NextBtn", 3, true},
      {"Canvas/MissionChoice/MissionBackBtn", 2, true},
  };
  openMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Stops the test on a refused press, since the remaining rows would start from the wrong
    // panel.
    ASSERT_TRUE(press(c.button));
    EXPECT_EQ(shownPanel(), c.panel);
    EXPECT_EQ(menu().currentPanel(), c.panel);
    EXPECT_EQ(shown("Canvas/NextBtn"), c.next);
    // shown() looks at the button's own active flag, so a hidden shop panel is not enough: the Buy
    // button itself must be switched off outside panel 1.
    EXPECT_FALSE(buyShown() && c.panel != 1);
  }
  EXPECT_TRUE(shown("Canvas/Bars"));
  EXPECT_FALSE(world.sceneLoadPending());
}

TEST_F(MainMenu, EveryPanelChangeResetsTheModeToMissions) {
  openMenu();
  press("Canvas/Main/PlayCard/PlayBtn");
  // Sets mode 2 so that there is something to reset; the route back through Settings then has to
  // end at mode 1.
  press("Canvas/ModeChoice/SurvivalModeBtn");
  EXPECT_EQ(menu().ModeChoosed, 2);
  press("Canvas/ModeChoice/ModeBackBtn");
  press("Canvas/Main/PlayCard/SettingBtn");
  press("Canvas/Settings/SettingsBackBtn");
  press("Canvas/Main/PlayCard/PlayBtn");
  EXPECT_EQ(menu().ModeChoosed, 1);
  // Checks the reset by its effect: Next with mode 2 left over would load scene 2 instead of
  // opening the missions.
  press("Canvas/NextBtn");
  EXPECT_EQ(shownPanel(), 3);
  EXPECT_FALSE(shown("Canvas/LoadingScreen"));
  EXPECT_FALSE(world.sceneLoadPending());
}

TEST_F(MainMenu, SurvivalChosenOnTheModePanelLoadsSceneTwoBehindTheLoadingScreen) {
  openMenu();
  press("Canvas/Main/PlayCard/PlayBtn");
  press("Canvas/ModeChoice/SurvivalModeBtn");
  press("Canvas/NextBtn");
  // Checked before requested(), which runs the load to its end and so may replace the scene these
  // paths are looked up in.
  EXPECT_TRUE(shown("Canvas/LoadingScreen"));
  EXPECT_TRUE(world.sceneLoadPending());
  EXPECT_TRUE(requested(2, true));
}

TEST_F(MainMenu, NextOnTheMissionPanelWithNoMissionPickedDoesNothing) {
  openMenu();
  press("Canvas/Main/PlayCard/PlayBtn");
  press("Canvas/NextBtn");
  // The first Next moved from modes to missions; this one finds MissionSelect still at -1 and must
  // neither move nor load.
  press("Canvas/NextBtn");
  EXPECT_EQ(shownPanel(), 3);
  EXPECT_FALSE(shown("Canvas/LoadingScreen"));
  EXPECT_FALSE(world.sceneLoadPending());
}

TEST_F(MainMenu, BuyingAGunDebitsExactlyItsPriceOrToastsAndChangesNothing) {
  struct Case {
    int gun;
    int cash;
    bool bought;
    int cashAfter;
  };
  // Guns 1, 2 and 4 are tried at the exact price and one coin below it: 4000 passes and 3999
  // fails. Gun 3 costs 8000, so 9000 leaves 1000. Gun 0 is owned already, so the attempt is
  // refused with the toast and the 50000 stay.
  const Case cases[] = {
      {1, 4000, true, 0},       {1, 3999, false, 3999},   {2, 6000, true, 0},
      {2, 5999, false, 5999},   {3, 9000, true, 1000},    {4, 12000, true, 0},
      {4, 11999, false, 11999}, {0, 50000, false, 50000},
  };
  openMenu();
  menu().WeaponBtnFun();
  for (const Case& c : cases) {
    SCOPED_TRACE("gun " + std::to_string(c.gun) + " with " + std::to_string(c.cash));
    // Makes the gun unowned again, as an earlier row may have bought it. Gun 0 keeps the 1 from
    // the fresh install, which is why its key is expected to be 1 below.
    if (c.gun != 0) prefs.writeInt(SavedProgress::gunKey(c.gun), 0);
    prefs.writeInt(SavedProgress::TotalCash, c.cash);
    prefs.writeInt(SavedProgress::SelectedGun, 0);
    // Drops the lines logged so far; otherwise the toast of the 3999 row would still count in the
    // 6000 row, which expects none.
    logLines();
    // BuyGunButton() takes no gun number and acts on the gun on display, so this call chooses what
    // is bought.
    menu().ShowClickedGun(c.gun);
    menu().BuyGunButton();
    EXPECT_EQ(cash(), c.cashAfter);
    EXPECT_EQ(toastAsked(), !c.bought);
    EXPECT_EQ(prefs.readInt(SavedProgress::gunKey(c.gun)), c.gun == 0 ? 1 : int(c.bought));
    if (c.gun != 0) {
      EXPECT_EQ(selectShown(), c.bought);
      EXPECT_EQ(buyShown(), !c.bought);
    }
    EXPECT_EQ(prefs.readInt(SavedProgress::SelectedGun), 0) << "buying does not select";
  }
  // The coin label is read after a frame; 50000 is the balance the last row left.
  frames(1);
  EXPECT_EQ(text("Canvas/TopBar/CoinBox/TotalText"), "50000");
}

// Coins and gun in one transaction: a crash between them once took the coins and gave no gun.
TEST_F(MainMenu, AGunPurchaseOrTheVideoGunIsSavedWholeOrNotAtAll) {
  openMenu();
  menu().WeaponBtnFun();
  prefs.writeInt(SavedProgress::TotalCash, 7000);
  menu().ShowClickedGun(2);
  // Reads the three values together, so a half-saved purchase shows up as a mix of old and new.
  auto read = [&] { return savedValues(prefs, {"TotalCash", "Gun2", "SelectedGun"}); };
  // Two of the three values change: 7000 less the price of 6000 leaves 1000, and the gun becomes
  // owned. SelectedGun stays 0, as buying does not select.
  EXPECT_EQ(writesOfAllOrNothing(prefs, [&] { menu().BuyGunButton(); }, read,
                                 {{"TotalCash", "1000"}, {"Gun2", "1"}, {"SelectedGun", "0"}}),
            2);

  // Takes the gun away again so the grant is visible. The video gun costs nothing, so the coins
  // stay at 1000, but unlike a purchase it also moves SelectedGun to 2.
  prefs.writeInt(SavedProgress::gunKey(2), 0);
  EXPECT_EQ(writesOfAllOrNothing(prefs, [&] { menu().buyVideobuyReward(); }, read,
                                 {{"TotalCash", "1000"}, {"Gun2", "1"}, {"SelectedGun", "2"}}),
            2);
}

TEST_F(MainMenu, SelectingWritesTheGunOnDisplay) {
  prefs.writeInt(SavedProgress::gunKey(3), 1);
  openMenu();
  menu().WeaponBtnFun();
  press("Canvas/GunShop/Gun3Btn");
  EXPECT_TRUE(selectShown());
  ASSERT_TRUE(press("Canvas/GunShop/SelectButton"));
  EXPECT_EQ(prefs.readInt(SavedProgress::SelectedGun), 3);
}

TEST_F(MainMenu, AGunKeyHoldingTwoCountsAsNotOwned) {
  // Ownership means exactly 1, not any nonzero value, so 2 must still give the Buy button and the
  // price.
  prefs.writeInt(SavedProgress::gunKey(3), 2);
  openMenu();
  menu().ShowClickedGun(3);
  EXPECT_TRUE(buyShown());
  EXPECT_FALSE(selectShown());
  EXPECT_EQ(price(), "8000");
}

TEST_F(MainMenu, AGunNumberWithoutADisplayIsRefusedWithOneLine) {
  openMenu();
  // Puts a valid gun on display first, so the refused number has a state it must leave untouched.
  menu().ShowClickedGun(1);
  logLines();
  menu().ShowClickedGun(5);
  EXPECT_EQ(countLog(LogLevel::Error, "no gun on display for gun 5"), 1);
  EXPECT_EQ(menu().GunChoosed, 1);
  EXPECT_TRUE(shown("Canvas/GunShop/GunStage/Gun1Model"));
}

TEST_F(MainMenu, VideoRewardGrantsAndSelectsGunTwoOnlyWhenItIsOnDisplay) {
  openMenu();
  // The reward depends on the gun on display: with gun 1 there, nothing is granted or selected.
  menu().ShowClickedGun(1);
  menu().buyVideobuyReward();
  EXPECT_EQ(prefs.readInt(SavedProgress::gunKey(1)), 0);
  EXPECT_EQ(prefs.readInt(SavedProgress::SelectedGun), 0);

  menu().ShowClickedGun(2);
  menu().buyVideobuyReward();
  EXPECT_EQ(prefs.readInt(SavedProgress::gunKey(2)), 1);
  EXPECT_EQ(prefs.readInt(SavedProgress::SelectedGun), 2);
  EXPECT_TRUE(buyShown()) << "the buttons wait for the next display";

  const int before = cash();  // the first gift of the login rewards is paid at start
  menu().ShowRewardedVideo();
  EXPECT_EQ(cash(), before + 100);
}

TEST_F(MainMenu, VolumeAppliesToTheMasterVolumeAndComesBackAtTheNextStart) {
  openMenu();
  menu().SettingBtnFun();
  ASSERT_TRUE(bool(slider("AudioSlider").setValueFromUser(40)));
  // The slider and the store use 0 to 100 while the master volume uses 0 to 1, so 40 becomes 0.4.
  EXPECT_FLOAT_EQ(AudioWorld::of(world)->masterVolume(), 0.4f);
  EXPECT_FLOAT_EQ(prefs.readFloat(SavedProgress::Volume), 40.0f);
  EXPECT_EQ(text("Canvas/Settings/SettingsCard/SettingAudioText"), "40");
  ASSERT_TRUE(bool(slider("SensSlider").setValueFromUser(7)));
  EXPECT_FLOAT_EQ(prefs.readFloat(SavedProgress::Senstivity), 7.0f);
  EXPECT_EQ(text("Canvas/Settings/SettingsCard/SettingSensText"), "7");

  // Moves the live volume away from 0.4, so finding 0.4 after the reopening proves it was restored
  // from the store.
  AudioWorld::of(world)->setMasterVolume(1);
  openMenu();
  EXPECT_FLOAT_EQ(slider("AudioSlider").value(), 40.0f);
  EXPECT_FLOAT_EQ(AudioWorld::of(world)->masterVolume(), 0.4f);
  EXPECT_EQ(text("Canvas/Settings/SettingsCard/SettingAudioText"), "40");
  EXPECT_FLOAT_EQ(slider("SensSlider").value(), 7.0f);
  EXPECT_EQ(text("Canvas/Settings/SettingsCard/SettingSensText"), "7");
}

TEST_F(MainMenu, SettingsSavedAsZeroCountAsUnsetAtTheNextStart) {
  openMenu();
  menu().SettingBtnFun();
  // Taken before any change, as these are the values a start with unset settings must fall back
  // to.
  const float volumeAsBuilt = slider("AudioSlider").value();
  const float sensAsBuilt = slider("SensSlider").value();
  // Zero takes effect at once and is stored; only the next start treats it as unset.
  ASSERT_TRUE(bool(slider("AudioSlider").setValueFromUser(0)));
  EXPECT_FLOAT_EQ(prefs.readFloat(SavedProgress::Volume), 0.0f);
  EXPECT_FLOAT_EQ(AudioWorld::of(world)->masterVolume(), 0.0f);
  prefs.writeFloat(SavedProgress::Senstivity, 0);

  // A marker value: a start that applied the saved 0 would silence it, so 0.7 surviving shows the
  // volume was left alone.
  AudioWorld::of(world)->setMasterVolume(0.7f);
  openMenu();
  EXPECT_FLOAT_EQ(slider("AudioSlider").value(), volumeAsBuilt);
  EXPECT_FLOAT_EQ(slider("SensSlider").value(), sensAsBuilt);
  EXPECT_FLOAT_EQ(AudioWorld::of(world)->masterVolume(), 0.7f) << "the volume is not touched";
}

TEST_F(MainMenu, TheFirstLiveMenuStaysRegistered) {
  openMenu();
  MainMenuManager* first = &menu();
  EXPECT_EQ(MainMenuManager::instance.get(), first);
  // A second manager in the same world must not take over `instance`; the frame after it lets the
  // newcomer start before the check.
  world.createObject("Second").addComponent<MainMenuManager>();
  frames(1);
  EXPECT_EQ(MainMenuManager::instance.get(), first);
}

TEST_F(MainMenu, TheMenuUnpausesAndSaysItsBannerLine) {
  // Paused before the menu is built, so the scale of 1 afterwards must come from the menu's start.
  world.setTimeScale(0);
  openMenu();
  EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
  menu().AdsAfterTime();
  EXPECT_EQ(countLog(LogLevel::Info, "requesting banner 22222222222222222222222222222222"), 1);
}

TEST_F(MainMenu, StartingMissionZeroFromAnEmptyStoreLoadsSceneOneInTheBackground) {
  openMenu();
  ASSERT_TRUE(press("Canvas/Main/PlayCard/PlayBtn"));
  ASSERT_TRUE(press("Canvas/NextBtn"));
  ASSERT_EQ(shownPanel(), 3);
  ASSERT_TRUE(press("Canvas/MissionChoice/Missions/Mission0"));
  ASSERT_TRUE(press("Canvas/NextBtn"));
  EXPECT_EQ(prefs.readInt(SavedProgress::SelectedLevel), 0);
  EXPECT_TRUE(shown("Canvas/LoadingScreen"));
  EXPECT_TRUE(world.sceneLoadPending());
  // One frame passes with the load under way; the menu scene has to survive it, or the path lookup
  // below would have no loading screen to find.
  frames(1);
  EXPECT_TRUE(shown("Canvas/LoadingScreen")) << "the menu stays up while scene 1 loads";
  // True needs both the index and a request made off the game thread, so a blocking load of scene
  // 1 would fail here.
  EXPECT_TRUE(requested(1, true));
}

}  // namespace
}  // namespace outpost::testing
