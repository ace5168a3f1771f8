// What the menu shows a player beyond its rules: an owned gun's label and the mark on the
// selected one, the loading bar following the real load, and a load that fails coming back.
#include "MenuScene.h"
#include "frontend/LoadingProgress.h"
#include "modes/SavedProgress.h"
#include "platform/engine/ui/RectLayout.h"

namespace outpost::testing {
namespace {

class MenuPresentation : public MenuScene {
 protected:
  MenuPresentation() { prefs.writeInt(SavedProgress::totalRewardGet, 7); }  // no gift popup
  bool markShown(int gun) {
    return shown("Canvas/GunShop/Gun" + std::to_string(gun) + "Btn/SelectedMark");
  }
  // Starts mission 0 from the menu as a player does.
  void startMission() {
    menu().MainPlayFun();
    menu().NextButtonFun();
    menu().MissionSpecificButtonCode(0);
    menu().NextButtonFun();
  }
};

TEST_F(MenuPresentation, AnOwnedGunSaysOwnedOrSelectedInsteadOfAPriceAndTheSelectedOneIsMarked) {
  prefs.writeInt(SavedProgress::TotalCash, 5000);
  openMenu();
  menu().WeaponBtnFun();  // shows gun 0, owned and selected on a fresh install
  EXPECT_EQ(text("Canvas/GunShop/PriceCard/GunPrice"), "Selected");
  EXPECT_FALSE(shown("Canvas/GunShop/PriceCard/Coin")) << "no coin beside a gun already paid for";
  EXPECT_TRUE(markShown(0));

  menu().ShowClickedGun(1);
  EXPECT_EQ(text("Canvas/GunShop/PriceCard/GunPrice"), "4000");
  EXPECT_TRUE(shown("Canvas/GunShop/PriceCard/Coin"));
  menu().BuyGunButton();
  EXPECT_EQ(text("Canvas/GunShop/PriceCard/GunPrice"), "Owned") << "bought, not yet carried";
  EXPECT_TRUE(markShown(0));
  EXPECT_FALSE(markShown(1));

  menu().SelectGunButton();
  EXPECT_EQ(text("Canvas/GunShop/PriceCard/GunPrice"), "Selected");
  EXPECT_FALSE(markShown(0));
  EXPECT_TRUE(markShown(1));
  menu().ShowClickedGun(0);
  EXPECT_EQ(text("Canvas/GunShop/PriceCard/GunPrice"), "Owned");
}

TEST_F(MenuPresentation, TheLoadingBarFollowsTheLoadAndNeverRunsBack) {
  openMenu();
  startMission();
  ASSERT_TRUE(shown("Canvas/LoadingScreen"));
  auto* progress = at("Canvas/LoadingScreen").getComponent<LoadingProgress>();
  auto* fill = at("Canvas/LoadingScreen/Bar/Fill").getComponent<RectLayout>();
  EXPECT_LT(fill->anchorMax.x, 0.5f) << "it starts near empty";
  float last = 0;
  for (int i = 0; i < 400 && world.activeSceneIndex() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    frames(1);
    if (world.activeSceneIndex() != 0) break;
    EXPECT_GE(progress->shown(), last);
    EXPECT_NEAR(fill->anchorMax.x, progress->shown(), 1e-5f);
    last = progress->shown();
  }
  EXPECT_GT(last, 0.5f) << "it showed the preparation done before the swap";
  EXPECT_EQ(world.activeSceneIndex(), 1);
}

TEST_F(MenuPresentation, ALevelThatCannotBeLoadedComesBackToTheMenuWithAPanelSayingSo) {
  Resources assets(OUTPOST_SOURCE_ASSETS);
  world.setSceneSource(std::make_shared<SceneFileSource>(
      [assets](const std::string& path) -> std::optional<std::string> {
        if (path == "scenes/1.json") return std::nullopt;  // lost from the install
        return assets.readText(path);
      }));
  openMenu();
  startMission();
  for (int i = 0; i < 400 && world.sceneLoadPending(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    frames(1);
  }
  frames(1);
  EXPECT_EQ(world.activeSceneIndex(), 0);
  EXPECT_FALSE(shown("Canvas/LoadingScreen")) << "not left loading for ever";
  EXPECT_TRUE(shown("Canvas/Main"));
  ASSERT_TRUE(shown("Canvas/LoadFailed"));
  EXPECT_EQ(text("Canvas/LoadFailed/Message"), "This level could not be loaded");
  EXPECT_EQ(countLog(LogLevel::Error, "scenes/1.json"), 1) << "the log names the file";
  ASSERT_TRUE(press("Canvas/LoadFailed/OkBtn"));
  EXPECT_FALSE(shown("Canvas/LoadFailed"));

  // The menu still works: the next try starts a fresh loading screen.
  startMission();
  EXPECT_TRUE(shown("Canvas/LoadingScreen"));
}

}  // namespace
}  // namespace outpost::testing
