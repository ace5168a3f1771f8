#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "InMemoryFiles.h"
#include "SceneTestComponents.h"
#include "platform/engine/scene/SceneFileSource.h"
#include "support/EngineFixture.h"

namespace outpost::testing {
namespace {

// Scene 0 is the menu with the process-wide "Keeper"; scene 1 a mission.
class SceneLoading : public EngineFixture {
 protected:
  SceneLoading() { ProcessSingleton::instance.reset(); }
  ~SceneLoading() override {
    gate_.set_value();  // never leave a reader waiting
  }

  // Reads the loading fixtures; reading scene 1 waits until the gate opens.
  void useFixtures() {
    Resources fixtures(OUTPOST_TEST_FIXTURES "/loading");
    auto opened = gate_.get_future().share();
    auto reader = [fixtures, opened, this](const std::string& path) {
      if (path == "scenes/1.json") {
        readerThread_ = std::this_thread::get_id();
        opened.wait_for(std::chrono::seconds(20));
      }
      return fixtures.readText(path);
    };
    world.setSceneSource(std::make_shared<SceneFileSource>(reader));
  }
  void openGate() {
    gate_.set_value();
    gate_ = std::promise<void>();
  }
  SceneFrameCounter* counterOn(const std::string& path) {
    SceneObject* o = world.find(path);
    return o ? o->getComponent<SceneFrameCounter>() : nullptr;
  }
  // Runs frames until the pending load is applied; false if it never is.
  bool framesUntilLoaded(int most = 2000) {
    for (int i = 0; i < most && world.sceneLoadPending(); ++i) {
      frames(1);
      if (!world.sceneLoadPending()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !world.sceneLoadPending();
  }

  std::promise<void> gate_;
  std::thread::id readerThread_;
};

TEST_F(SceneLoading, BackgroundLoadKeepsTheCurrentSceneRunningUntilTheSwap) {
  useFixtures();
  world.loadSceneNow(0);
  Ref<SceneFrameCounter> menu(counterOn("Menu"));
  ASSERT_TRUE(menu);

  world.loadScene(1, true);
  frames(10);  // far more than backgroundLoadFrames: the file is still being read
  EXPECT_EQ(menu->frames, 10);
  EXPECT_EQ(world.activeSceneIndex(), 0);
  EXPECT_EQ(world.find("Mission"), nullptr);

  openGate();
  ASSERT_TRUE(framesUntilLoaded());
  EXPECT_FALSE(menu);
  EXPECT_EQ(world.activeSceneIndex(), 1);
  ASSERT_NE(counterOn("Mission"), nullptr);
  frames(1);
  EXPECT_EQ(counterOn("Mission")->frames, 1);
  EXPECT_NE(readerThread_, std::this_thread::get_id());
}

TEST_F(SceneLoading, BackgroundLoadWaitsItsFramesEvenWhenTheFileIsReadAtOnce) {
  useFixtures();
  openGate();
  world.loadSceneNow(0);
  Ref<SceneFrameCounter> menu(counterOn("Menu"));
  world.loadScene(1, true);
  ASSERT_TRUE(framesUntilLoaded());
  EXPECT_FALSE(menu);
  EXPECT_EQ(world.activeSceneIndex(), 1);
  // The menu ran every frame between the request and the swap, the swap frame included.
  EXPECT_GE(world.time().frame, std::uint64_t(world.backgroundLoadFrames + 1));
}

TEST_F(SceneLoading, KeptObjectSurvivesTwoLoadsAndIsNotDuplicated) {
  useFixtures();
  openGate();
  world.loadSceneNow(0);
  Ref<ProcessSingleton> keeper = ProcessSingleton::instance;
  ASSERT_TRUE(keeper);
  EXPECT_TRUE(keeper->sceneObject);  // the menu's object, while the menu is loaded

  world.loadSceneNow(1);
  frames(1);
  EXPECT_TRUE(keeper);
  EXPECT_EQ(world.find("Keeper"), &keeper->object());
  // Its reference into the unloaded menu reads empty, and using it throws.
  EXPECT_FALSE(keeper->sceneObject);
  EXPECT_THROW(keeper->sceneObject->name(), MissingReference);

  world.loadSceneNow(0);  // the menu again, with a second Keeper in its file
  frames(1);
  EXPECT_TRUE(keeper);
  EXPECT_EQ(world.findAll<ProcessSingleton>(true).size(), 1u);
  EXPECT_EQ(world.findAll<ProcessSingleton>(true).front(), keeper.get());
  EXPECT_EQ(world.persistentScene().roots().size(), 1u);
  EXPECT_EQ(&keeper->object().scene(), &world.persistentScene());
}

TEST_F(SceneLoading, FailedBackgroundLoadLogsOneLineAndTheSceneRunsOn) {
  InMemoryFiles files;
  files.add("scenes/0.json",
            R"({"objects": [{"name": "Menu", "components": [{"type": "SceneFrameCounter"}]}]})");
  files.add("scenes/1.json", R"({"objects": [{"name": "Broken", "layer": "x"}]})");
  world.setSceneSource(std::make_shared<SceneFileSource>(files.reader()));
  world.loadSceneNow(0);
  SceneFrameCounter* menu = counterOn("Menu");
  world.loadScene(1, true);
  ASSERT_TRUE(framesUntilLoaded());
  frames(2);
  EXPECT_EQ(countLog(LogLevel::Error), 1);
  EXPECT_EQ(countLog(LogLevel::Error,
                     "scene 1 not loaded: scenes/1.json:1:42: /objects/0/layer: expected int"),
            1);
  EXPECT_EQ(world.activeSceneIndex(), 0);
  ASSERT_EQ(counterOn("Menu"), menu);
  EXPECT_EQ(menu->frames, int(world.time().frame));
}

}  // namespace
}  // namespace outpost::testing
