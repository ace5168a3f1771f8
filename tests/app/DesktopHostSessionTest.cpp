// The shipped menu with the host a desktop build runs by default: no advert screens, the free
// coins of a video paid at once, packs of coins refused with a toast in the player's language.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameSession.h"
#include "frontend/NeiGouItem.h"
#include "localization/Languages.h"
#include "localization/Localization.h"
#include "modes/SavedProgress.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/ToastQueue.h"
#include "sdk/GameSdkBridge.h"

namespace outpost {
namespace {

class DesktopHostSession : public ::testing::Test {
 protected:
  DesktopHostSession() {
    LogSinks::get().setEcho(false);
    resetLanguage();
  }
  ~DesktopHostSession() override {
    resetLanguage();
    LogSinks::get().setEcho(true);
  }
  static void resetLanguage() { Localization::reset(); }

  // The menu of a game started with default options but for `language`, with the timed
  // reward's ladder done so that no gift gets in between.
  void openMenu(const std::string& language) {
    AppOptions options;
    options.headless = true;
    options.fresh = true;
    options.language = language;
    session = std::make_unique<GameSession>(options);
    world().prefs().writeInt(SavedProgress::totalRewardGet, 7);
    ASSERT_TRUE(session->loadFirstScene());
    frames(2);
  }
  World& world() { return session->world(); }
  void frames(int n) { world().stepFrames(n, session->fixedDelta()); }
  void runFor(double seconds) { frames(int(seconds / session->fixedDelta() + 0.5)); }
  int cash() { return world().prefs().readInt(SavedProgress::TotalCash); }
  bool press(const std::string& path) {
    SceneObject* object = world().find(path);
    Button* button = object ? object->getComponent<Button>() : nullptr;
    return button && button->press();
  }
  bool pressStoreRow(std::size_t row) {
    SceneObject* rows = world().find("CoinStorePanel/Backdrop/Card/Panel");
    if (!rows || row >= rows->childCount()) return false;
    NeiGouItem* item = rows->childAt(row).getComponent<NeiGouItem>();
    return item && item->Buy && item->Buy->press();
  }
  // The toast the game draws now, or "-".
  std::string toastOnScreen() {
    const ToastQueue* toasts = HostActivity::current(world())->drawnToasts();
    auto toast = toasts ? toasts->shown(world().time().realTime) : std::nullopt;
    return toast ? toast->text : "-";
  }

  std::unique_ptr<GameSession> session;
};

TEST_F(DesktopHostSession, IsTheDefaultAndShowsNoAdvertScreens) {
  openMenu("English");
  ASSERT_NE(std::dynamic_pointer_cast<DesktopHost>(HostActivity::current(world())), nullptr);
  GameSdkBridge& bridge = GameSdkBridge::Instance();
  bridge.showBanner();
  bridge.showInterstitial(0);
  frames(3);
  EXPECT_EQ(world().findByName("bannerImg"), nullptr);
  EXPECT_EQ(world().findByName("adsImg"), nullptr);
}

TEST_F(DesktopHostSession, TheFreeCoinsRowPaysAtOnceAndAPackIsRefusedInThePlayersLanguage) {
  struct Case {
    const char* language;
    const char* refused;
    const char* notEnoughCoins;
  };
  const Case cases[] = {
      {"English", "Not available in this version", "Not enough coins"},
      {"ChineseSimplified", "此版本中不可用", "您的金币不足"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    resetLanguage();
    openMenu(c.language);
    const int start = cash();
    ASSERT_TRUE(press("Canvas/Main/CoinStoreBtn"));
    frames(1);
    ASSERT_TRUE(pressStoreRow(0));
    frames(2);
    EXPECT_EQ(cash(), start + 250) << "the video counts as watched at once";

    ASSERT_TRUE(pressStoreRow(2));
    frames(2);
    EXPECT_EQ(toastOnScreen(), c.refused);
    runFor(5);
    EXPECT_EQ(cash(), start + 250) << "no coins without a payment";
    EXPECT_EQ(toastOnScreen(), "-");

    // The gun shop's own message comes through the host unlocalized.
    ASSERT_TRUE(press("CoinStorePanel/Backdrop/Card/CloseBtn"));
    ASSERT_TRUE(press("Canvas/Main/PlayCard/WeaponBtn"));
    frames(1);
    ASSERT_TRUE(press("Canvas/GunShop/Gun4Btn"));
    ASSERT_TRUE(press("Canvas/GunShop/BuyBtn"));
    frames(2);
    EXPECT_EQ(toastOnScreen(), c.notEnoughCoins);
  }
}

}  // namespace
}  // namespace outpost
