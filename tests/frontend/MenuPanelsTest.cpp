// The panels a player meets in the shipped menu, scene 0 read from the real files: the timed
// reward, the coin store, the quit question and the back key, with a simulated host answering.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "MenuScene.h"
#include "frontend/DontDestroy.h"
#include "frontend/GameReturn.h"
#include "frontend/NeiGouItem.h"
#include "frontend/NeiGouPanel.h"
#include "modes/DeviceClock.h"
#include "modes/SavedProgress.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/input/EngineInput.h"
#include "platform/host/HostRequest.h"
#include "platform/host/SimulatedHostSystem.h"
#include "sdk/GameSdkBridge.h"

namespace outpost::testing {
namespace {

// Runs the menu against a simulated host that records each request and toast and answers after a
// delay, with a clock the test can move. `now` is read anew on every call, so changing it is
// enough to change the game's date.
class MenuPanels : public MenuScene {
 protected:
  MenuPanels() {
    world.services().language = "English";
    world.setService(std::make_shared<DeviceClock>(
        [this] { return now; }, [](std::chrono::sys_seconds) { return std::chrono::hours(8); }));
    host = SimulatedHostSystem::install(world);
  }

  // The key is down for one frame and up for the next, so two calls in a row are two separate
  // presses.
  void pressBack() {
    inputOf(world).pressKey(Key::Escape);
    frames(1);
    inputOf(world).releaseKey(Key::Escape);
    frames(1);
  }
  int cash() { return prefs.readInt(SavedProgress::TotalCash); }
  int hostRequests(const std::string& method) {
    int n = 0;
    for (const HostRequest& r : host->requests()) n += r.method == method ? 1 : 0;
    return n;
  }
  // Active objects with the tag in both scenes, the kept one included.
  int taggedObjects(const std::string& tag) {
    // Walks both scene trees with a stack of its own. Children of an inactive object are visited
    // too, but `activeInHierarchy()` keeps them out of the count.
    int n = 0;
    std::vector<SceneObject*> stack;
    for (Scene* scene : {&world.activeScene(), &world.persistentScene()})
      for (const auto& root : scene->roots()) stack.push_back(root.get());
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      if (o->activeInHierarchy() && o->tag() == tag) ++n;
      for (const auto& child : o->children()) stack.push_back(child.get());
    }
    return n;
  }
  // Only for an open store, since the rows are made when it opens. Rows count from 0, and row 0 is
  // the free one.
  NeiGouItem& storeRow(std::size_t i) {
    return *at("CoinStorePanel/Backdrop/Card/Panel").childAt(i).getComponent<NeiGouItem>();
  }

  // 15:00 UTC is 23:00 on the device's clock, eight hours ahead, so the device's date is still 1
  // March.
  std::chrono::system_clock::time_point now =
      std::chrono::sys_days{std::chrono::year{2026} / 3 / 1} + std::chrono::hours(15);
  std::shared_ptr<SimulatedHost> host;
};

TEST_F(MenuPanels, OnTheFirstStartTheRewardPanelOpensWithTheFirstIconAndItsButtonClosesIt) {
  openMenu();
  // Up on the menu's first frame, before the player can open anything it would cover.
  ASSERT_TRUE(shown("RewardPanel/Panel"));
  EXPECT_EQ(text("RewardPanel/Panel/Card/Title"), "Login rewards");
  EXPECT_TRUE(shown("RewardPanel/Panel/Card/Icons/Icon0"));
  EXPECT_FALSE(shown("RewardPanel/Panel/Card/Icons/Icon1"));
  EXPECT_EQ(cash(), 500);
  // The gift is in the store already; the label shows it one frame later.
  frames(1);
  EXPECT_EQ(text("Canvas/TopBar/CoinBox/TotalText"), "500");
  ASSERT_TRUE(press("RewardPanel/Panel/Card/CloseBtn"));
  EXPECT_FALSE(shown("RewardPanel/Panel"));

  // Back in the menu a day later: the second gift, and its icon beside the first.
  now += std::chrono::hours(24);
  openMenu();
  runFor(2.1);
  EXPECT_TRUE(shown("RewardPanel/Panel"));
  EXPECT_TRUE(shown("RewardPanel/Panel/Card/Icons/Icon1"));
  EXPECT_FALSE(shown("RewardPanel/Panel/Card/Icons/Icon2"));
  // 500 from the first day and 600 from the second.
  EXPECT_EQ(cash(), 1100);
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

TEST_F(MenuPanels, TheCoinStoreOpensFromTheMenuCreditsWhatTheHostConfirmsAndClosesBackToIt) {
  prefs.writeInt(SavedProgress::totalRewardGet, 7);  // the ladder is done: no gift in between
  openMenu();
  EXPECT_FALSE(shown("CoinStorePanel"));
  ASSERT_TRUE(press("Canvas/Main/CoinStoreBtn"));
  frames(1);
  EXPECT_TRUE(shown("CoinStorePanel"));
  EXPECT_FALSE(shown("Canvas/Main"));
  EXPECT_EQ(text("CoinStorePanel/Backdrop/Card/Title"), "Coin store");
  // Checked before the rows are read by index: `storeRow()` has no answer for a row that is not
  // there.
  ASSERT_EQ(at("CoinStorePanel/Backdrop/Card/Panel").childCount(), 5u);
  EXPECT_EQ(storeRow(0).id, NeiGouPanel::kFreeId);
  EXPECT_EQ(storeRow(0).rmb->text, "Free");
  EXPECT_EQ(storeRow(1).coin->text, "X 1200");
  EXPECT_EQ(storeRow(1).rmb->text, "CNY 6");

  struct Case {
    std::size_t row;
    const char* request;
    int coins;
  };
  // One free row, paid for by watching a video, and one bought row. The coins add up across the
  // two: 0, then 250, then 2850.
  const Case cases[] = {{0, "showRewardVideo", 250}, {2, "payGoods", 2600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    const int before = cash();
    ASSERT_TRUE(storeRow(c.row).Buy->press());
    EXPECT_EQ(host->requests().back().method, c.request);
    EXPECT_EQ(cash(), before) << "nothing before the host confirms";
    // Long enough for the simulated host's answer to arrive; the coins are credited on that answer
    // and not on the press.
    runFor(1.5);
    EXPECT_EQ(cash(), before + c.coins);
  }
  // The purchase passes the number of the goods, 2 for row 2.
  EXPECT_EQ(host->requests().back(), (HostRequest{"payGoods", {2}}));

  ASSERT_TRUE(press("CoinStorePanel/Backdrop/Card/CloseBtn"));
  EXPECT_FALSE(shown("CoinStorePanel"));
  EXPECT_TRUE(shown("Canvas/Main"));
  // The store lies over the menu without being one of its numbered panels, so the menu counts as
  // on panel 0 again when it closes.
  EXPECT_EQ(menu().currentPanel(), 0);
  EXPECT_EQ(countLog(LogLevel::Error), 0);
  EXPECT_EQ(countLog(LogLevel::Warning), 0);
}

TEST_F(MenuPanels, TheQuitQuestionOpensFromTheMenuCancelGoesBackAndYesLeaves) {
  openMenu();
  ASSERT_TRUE(press("Canvas/Main/QuitBtn"));
  frames(1);
  EXPECT_TRUE(shown("QuitPanel/Panel"));
  EXPECT_FALSE(shown("Canvas/Main"));
  EXPECT_EQ(text("QuitPanel/Panel/Card/Question"), "Leave the game?");
  EXPECT_EQ(text("QuitPanel/Panel/Card/YesBtn/Label"), "Yes");
  EXPECT_EQ(text("QuitPanel/Panel/Card/NoBtn/Label"), "Cancel");

  ASSERT_TRUE(press("QuitPanel/Panel/Card/NoBtn"));
  EXPECT_FALSE(shown("QuitPanel/Panel"));
  EXPECT_TRUE(shown("Canvas/Main"));
  // Checked after Cancel, since once Yes has been pressed a wrong request could no longer be told
  // from a right one.
  EXPECT_FALSE(world.services().quitRequested);

  ASSERT_TRUE(press("Canvas/Main/QuitBtn"));
  ASSERT_TRUE(press("QuitPanel/Panel/Card/YesBtn"));
  EXPECT_TRUE(world.services().quitRequested);
}

TEST_F(MenuPanels, BackTwiceWithinThreeSecondsLeavesTheGameAndTheFirstPressShowsAToast) {
  openMenu();
  pressBack();
  EXPECT_FALSE(world.services().quitRequested);
  ASSERT_EQ(host->toasts().size(), 1u);
  EXPECT_EQ(host->toasts().back().text, "Press back again to leave the game");

  // Four seconds are past the three-second window.
  runFor(4);  // the window runs out: the next press only warns again
  pressBack();
  EXPECT_FALSE(world.services().quitRequested);
  EXPECT_EQ(host->toasts().size(), 2u);

  // Two seconds after the second warning, so inside the window that warning opened. This press
  // leaves, and without a third toast.
  runFor(2);
  pressBack();
  EXPECT_TRUE(world.services().quitRequested);
  EXPECT_EQ(host->toasts().size(), 2u);
}

TEST_F(MenuPanels, ComingBackToTheMenuKeepsOneBackKeyHandlerOneAnalyticsObjectAndOneOverlay) {
  prefs.writeInt(SavedProgress::totalRewardGet, 7);
  // The second visit reads scene 0 again, and with it another back-key handler and another
  // analytics object, while those of the first visit are kept across scenes. One of each may
  // remain.
  for (int visit = 1; visit <= 2; ++visit) {
    SCOPED_TRACE(visit);
    openMenu();
    frames(1);
    EXPECT_EQ(world.findAll<GameReturn>().size(), 1u);
    EXPECT_EQ(taggedObjects(DontDestroy::kAnalyticsTag), 1);
  }
  // Logged on the second visit only, when the new copy finds the first one there. The host is
  // likewise set up just once.
  EXPECT_EQ(countLog(LogLevel::Info, "AlreadyGenerated"), 1);
  EXPECT_EQ(hostRequests("initSdk"), 1);

  // The advert overlay of the first visit draws the banner the host is asked for, once.
  GameSdkBridge::Instance().showBanner();
  frames(2);
  ASSERT_NE(world.findByName("bannerImg"), nullptr);
  // Were there an overlay for each visit, the one banner request would be drawn twice.
  EXPECT_EQ(world.findByName("SdkTestCanvas")->childCount(), 1u);
}

}  // namespace
}  // namespace outpost::testing
