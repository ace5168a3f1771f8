/*
 * These tests cover the small menu behaviours: the back key that quits on a second press, the
 * object that survives scene loads, and the quit and close buttons. The SmallUi fixture supplies
 * input, a simulated host that records requests and toasts, and a one-entry text table. Tests that
 * load scenes install a ScenesBuiltBy source first, so that loadSceneNow builds the objects given
 * by a lambda. Results are read from the quit flag, the host's records, the log and the objects
 * left in the world.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "frontend/CloseIT.h"
#include "frontend/DontDestroy.h"
#include "frontend/GameReturn.h"
#include "frontend/QuitPanel.h"
#include "localization/Languages.h"
#include "localization/Localization.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/SceneSource.h"
#include "platform/engine/input/EngineInput.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/PointerEvent.h"
#include "platform/host/HostRequest.h"
#include "platform/host/NoHost.h"
#include "platform/host/SimulatedHostSystem.h"
#include "sdk/GameSdkBridge.h"

namespace outpost {
namespace {

// Every scene index builds what the test hands it, as a scene file would.
class ScenesBuiltBy : public SceneSource {
 public:
  explicit ScenesBuiltBy(std::function<void(World&, Scene&)> build) : build_(std::move(build)) {}
  // The scene index is ignored, and so is the prepared value in build. It is a non-null
  // placeholder, so that there is something to hand over.
  std::shared_ptr<const void> prepare(int) override { return std::make_shared<int>(0); }
  void build(const std::shared_ptr<const void>&, World& world, Scene& scene) override {
    build_(world, scene);
  }

 private:
  std::function<void(World&, Scene&)> build_;
};

class SmallUi : public testing::FrontendFixture {
 protected:
  SmallUi() {
    InputSystem::install(world);
    host = SimulatedHostSystem::install(world);
    Localization::reset();
    Languages::isInitLanguages = true;  // the table below is the chosen language
    Localization::localizationLoaded = true;
    Localization::dictionary.set("再次点击返回退出游戏", "Press back again to leave");
  }
  ~SmallUi() override { Localization::reset(); }

  // One press takes two frames, one with the key down and one after its release. The release
  // matters because the next call must count as a new press.
  void pressBack() {
    inputOf(world).pressKey(Key::Escape);
    frames(1);
    inputOf(world).releaseKey(Key::Escape);
    frames(1);
  }
  int toastCount() { return int(host->toasts().size()); }
  int initSdkRequests() {
    int n = 0;
    for (const HostRequest& r : host->requests()) n += r.method == "initSdk" ? 1 : 0;
    return n;
  }
  // A scene like the menu: its own back-key handler among its objects.
  void loadScenesWithAHandler() {
    // The source stays installed, so each later load creates another GameReturn, as reloading the
    // menu would.
    world.setSceneSource(std::make_shared<ScenesBuiltBy>([](World& w, Scene& scene) {
      w.createObjectIn(scene, "BackKey").addComponent<GameReturn>();
    }));
  }

  std::shared_ptr<SimulatedHost> host;
};

// ---------------------------------------------------------------- GameReturn

TEST_F(SmallUi, TheBackKeyHandlerStartsTheHostSdkWhenItWakes) {
  world.createObject("BackKey").addComponent<GameReturn>();
  EXPECT_EQ(initSdkRequests(), 1);
  EXPECT_EQ(countLog(LogLevel::Info, "initGameSdk"), 1);
  // The bridge's own 5 s start finds the SDK started already.
  runFor(6);
  EXPECT_EQ(initSdkRequests(), 1);
}

TEST_F(SmallUi, BackTwiceWithinThreeSecondsQuitsAndLaterArmsAgain) {
  struct Case {
    const char* name;
    double secondPressAfter;  // seconds of game time after the first press
    bool quits;
    int toasts;
  };
  const std::vector<Case> cases = {
      {"second press after 2 s", 2, true, 1},
      {"second press after 4 s", 4, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one world, so the quit flag left by the first case has to be cleared before
    // the second.
    world.services().quitRequested = false;
    SceneObject& handler = world.createObject("BackKey");
    handler.addComponent<GameReturn>();
    const int toastsBefore = toastCount();
    pressBack();
    EXPECT_FALSE(world.services().quitRequested);
    ASSERT_EQ(toastCount() - toastsBefore, 1);
    EXPECT_EQ(host->toasts().back().text, "Press back again to leave");
    // pressBack has already used two frames since the key went down. Subtracting them puts the
    // second press exactly 2 s or 4 s after the first.
    runFor(c.secondPressAfter - 2 * kDt);
    pressBack();
    EXPECT_EQ(world.services().quitRequested, c.quits);
    // After 4 s the window has closed, so the second press counts as a first one again: it shows a
    // second toast and does not quit.
    EXPECT_EQ(toastCount() - toastsBefore, c.toasts);
    // Only one handler lives at a time, so the old one must be gone before the next case adds a
    // handler with no press pending.
    handler.destroy();
    frames(1);
  }
}

TEST_F(SmallUi, TheWindowDoesNotRunOutWhileGameTimeIsStopped) {
  world.createObject("BackKey").addComponent<GameReturn>();
  pressBack();
  // With a time scale of 0 the ten seconds below add no game time, so the window from the first
  // press is still open at the second.
  world.setTimeScale(0);
  runFor(10);
  pressBack();
  EXPECT_TRUE(world.services().quitRequested);
}

TEST_F(SmallUi, WithoutAnActivityTheToastIsSkippedAndTwoPressesStillQuit) {
  // This host takes the place of the simulated one. The quit logic has to work without a toast and
  // without logging an error.
  HostActivity::install(world, std::make_shared<NoHost>());
  world.createObject("BackKey").addComponent<GameReturn>();
  pressBack();
  EXPECT_EQ(toastCount(), 0);
  EXPECT_EQ(countLog(LogLevel::Error), 0);
  pressBack();
  EXPECT_TRUE(world.services().quitRequested);
}

TEST_F(SmallUi, ReloadingASceneWithItsOwnHandlerLeavesTheFirstOne) {
  loadScenesWithAHandler();
  world.loadSceneNow(0);
  frames(1);
  ASSERT_EQ(world.findAll<GameReturn>().size(), 1u);
  GameReturn* first = world.findAll<GameReturn>().front();
  // The loads go to another scene, back again, and then to the same scene once more. After each,
  // the handler from the first load must be the one that remains, both in the world and in _ins.
  for (int scene : {1, 0, 0}) {
    SCOPED_TRACE(scene);
    world.loadSceneNow(scene);
    frames(2);
    std::vector<GameReturn*> handlers = world.findAll<GameReturn>();
    ASSERT_EQ(handlers.size(), 1u);
    EXPECT_EQ(handlers.front(), first);
    EXPECT_EQ(GameReturn::_ins.get(), first);
  }
  // The duplicates made by the later loads must not start the SDK again before they disappear.
  EXPECT_EQ(initSdkRequests(), 1);
  // And it still answers the back key in the new scene, with one toast per press.
  pressBack();
  EXPECT_EQ(toastCount(), 1);
  pressBack();
  EXPECT_TRUE(world.services().quitRequested);
}

// ---------------------------------------------------------------- DontDestroy

class Analytics : public SmallUi {
 protected:
  // Each scene carries a DontDestroy and, under an inactive holder, the analytics template.
  void scenesWithDontDestroy(std::string templateTag) {
    // The tag is captured by value because the lambda is kept by the world and runs after this
    // function has returned.
    world.setSceneSource(std::make_shared<ScenesBuiltBy>([templateTag](World& w, Scene& scene) {
      SceneObject& root = w.createObjectIn(scene, "Analytics");
      SceneObject& holder = w.createObject("Templates", &root);
      holder.setActive(false);
      SceneObject& analytics = w.createObject("AnalyticsObject", &holder);
      analytics.setTag(templateTag);
      root.addComponent<DontDestroy>()->AnalyticsObj = Ref<SceneObject>(&analytics);
    }));
  }
  // Only roots of the persistent scene count, so the templates under the holders in loaded scenes
  // are left out.
  int analyticsObjects() {
    int n = 0;
    for (const auto& root : world.persistentScene().roots())
      n += root->name() == "AnalyticsObject" ? 1 : 0;
    return n;
  }
};

TEST_F(Analytics, ASceneLoadedTwiceCreatesTheAnalyticsObjectOnce) {
  scenesWithDontDestroy("analytics");
  world.loadSceneNow(0);
  frames(1);
  EXPECT_EQ(analyticsObjects(), 1);
  EXPECT_EQ(countLog(LogLevel::Info, "AlreadyGenerated ::::::::"), 0);
  world.loadSceneNow(0);
  frames(1);
  EXPECT_EQ(analyticsObjects(), 1);
  // The second load finds the tagged object from the first, logs the line once and makes no copy.
  EXPECT_EQ(countLog(LogLevel::Info, "AlreadyGenerated ::::::::"), 1);
  // Once it is gone, the next start makes a new one.
  world.findWithTag("analytics")->destroy();
  world.loadSceneNow(0);
  frames(1);
  EXPECT_EQ(analyticsObjects(), 1);
}

TEST_F(Analytics, AnUntaggedTemplateIsCopiedAtEveryStart) {
  // The existing object is recognised by its tag. With "Untagged" it is not recognised, so three
  // loads leave three copies.
  scenesWithDontDestroy("Untagged");
  for (int load = 0; load < 3; ++load) {
    world.loadSceneNow(0);
    frames(1);
  }
  EXPECT_EQ(analyticsObjects(), 3);
}

TEST_F(Analytics, APressedButtonLogsTheSelectedObject) {
  SceneObject& root = world.createObject("Analytics");
  SceneObject& button = world.createObject("PlayBtn");
  auto* dontDestroy = root.addComponent<DontDestroy>();
  PointerEvent event;
  event.selected = Ref<SceneObject>(&button);
  dontDestroy->OnButtonPressed(event);
  // An event with no selected object must log "null" rather than fail.
  dontDestroy->OnButtonPressed(PointerEvent{});
  EXPECT_EQ(countLog(LogLevel::Info, "btn :::::::::::: PlayBtn"), 1);
  EXPECT_EQ(countLog(LogLevel::Info, "btn :::::::::::: null"), 1);
}

// ---------------------------------------------------------------- QuitPanel, CloseIT

TEST_F(SmallUi, QuitPanelQuitsOrClosesAndCloseItHidesItsOwnObject) {
  SceneObject& panel = world.createObject("QuitPanel");
  auto* quit = panel.addComponent<QuitPanel>();
  SceneObject& card = world.createObject("Card", &panel);
  quit->quitPanel = Ref<SceneObject>(&card);
  // Closing is tested before quitting, because the quit flag stays set once QuitApp has run.
  quit->NotQuitApp();
  EXPECT_FALSE(card.activeSelf());
  EXPECT_FALSE(world.services().quitRequested);
  quit->QuitApp();
  EXPECT_TRUE(world.services().quitRequested);

  SceneObject& shop = world.createObject("ShopPanel");
  SceneObject& closeButton = world.createObject("Close", &shop);
  closeButton.addComponent<CloseIT>()->Close();
  // Close acts on the object that holds the component, here the button, and leaves its parent shop
  // active.
  EXPECT_FALSE(closeButton.activeSelf());
  EXPECT_TRUE(shop.activeSelf());
}

}  // namespace
}  // namespace outpost
