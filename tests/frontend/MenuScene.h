// Scene 0 as shipped, built headless over an empty in-memory preference store; it records which
// scenes the menu asks to load, and whether it asked from a worker thread (a background load).
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frontend/MainMenuManager.h"
#include "localization/Languages.h"
#include "localization/Localization.h"
#include "platform/engine/audio/AudioWorld.h"
#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/scene/SceneFileSource.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "support/EngineFixture.h"

namespace outpost::testing {

class RecordingSceneSource : public SceneSource {
 public:
  struct Request {
    int index;
    bool background;
  };
  explicit RecordingSceneSource(std::shared_ptr<SceneSource> inner)
      : inner_(std::move(inner)), gameThread_(std::this_thread::get_id()) {}
  std::shared_ptr<const void> prepare(int index) override { return prepare(index, Progress{}); }
  std::shared_ptr<const void> prepare(int index, const Progress& progress) override {
    {
      std::lock_guard lock(mutex_);
      requests_.push_back({index, std::this_thread::get_id() != gameThread_});
    }
    return inner_->prepare(index, progress);
  }
  void build(const std::shared_ptr<const void>& prepared, World& world, Scene& scene) override {
    inner_->build(prepared, world, scene);
  }
  std::vector<Request> requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  std::shared_ptr<SceneSource> inner_;
  std::thread::id gameThread_;
  std::mutex mutex_;
  std::vector<Request> requests_;
};

class MenuScene : public EngineFixture {
 protected:
  MenuScene() : prefs(PreferenceStore::openInMemory()) {
    Localization::reset();
    world.setPreferences(&prefs);
    world.resources() = Resources(OUTPOST_SOURCE_ASSETS);
    AudioWorld::install(world);
    InputSystem::install(world);  // the back-key handler of the scene reads it
    Resources assets(OUTPOST_SOURCE_ASSETS);
    source = std::make_shared<RecordingSceneSource>(std::make_shared<SceneFileSource>(
        [assets](const std::string& path) { return assets.readText(path); }));
    world.setSceneSource(source);
  }
  ~MenuScene() override { Localization::reset(); }

  // Builds scene 0 and runs its first frame, so that the menu has started.
  void openMenu() {
    world.loadSceneNow(0);
    frames(1);
  }

  MainMenuManager& menu() { return *world.find("Menu")->getComponent<MainMenuManager>(); }
  bool shown(const std::string& path) { return at(path).activeSelf(); }
  // Presses a button as a player would; false when it cannot be used.
  bool press(const std::string& path) { return at(path).getComponent<Button>()->press(); }
  SceneObject& missionTile(int i) {
    return at("Canvas/MissionChoice/Missions/Mission" + std::to_string(i));
  }
  std::string text(const std::string& path) { return at(path).getComponent<Text>()->text; }
  Slider& slider(const std::string& name) {
    return *at("Canvas/Settings/SettingsCard/" + name).getComponent<Slider>();
  }

  // Runs frames until the pending load is over, then says whether scene `index` was asked for.
  bool requested(int index, bool background) {
    for (int i = 0; i < 400 && world.sceneLoadPending(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      frames(1);
    }
    for (const auto& r : source->requests())
      if (r.index == index && r.background == background) return true;
    return false;
  }

  PreferenceStore prefs;
  std::shared_ptr<RecordingSceneSource> source;
};

}  // namespace outpost::testing
