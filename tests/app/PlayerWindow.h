// The shipped game in the real windowed loop, as a person plays it: a game session over the
// real scenes (fresh preferences in memory), a hidden window of SDL's offscreen driver, and a
// person whose mouse, keys and fingers reach it as SDL events.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "app/WindowedLoop.h"
#include "engine/render/RenderTestSupport.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/UiPlacement.h"
#include "support/ScopedEnvironment.h"
#include "support/SdlPerson.h"

namespace outpost::testing {

class PlayerWindow : public ::testing::Test {
 protected:
  PlayerWindow() {
    LogSinks::get().setEcho(false);
    LogSinks::get().takeCaptured();
    env.set("OUTPOST_ASSETS", OUTPOST_SOURCE_ASSETS);
    env.set("XDG_DATA_HOME", ::testing::TempDir());
  }
  ~PlayerWindow() override { LogSinks::get().setEcho(true); }

  // Starts the game on `scene` in a window of `width` x `height`; false (the test is skipped)
  // where no GL context can be made.
  bool start(int scene, int width = 1280, int height = 720, bool touchControls = false) {
    keepAlive_ = openTestWindow();
    if (!keepAlive_) return false;
    AppOptions options;
    options.headless = true;  // silent sound: the window's picture and input are what count
    options.fresh = prefsPath.empty();
    options.prefsPath = prefsPath;
    options.scene = scene;
    session_ = std::make_unique<GameSession>(options);
    if (!session_->loadFirstScene()) return false;
    WindowedOptions windowed;
    windowed.window.width = width;
    windowed.window.height = height;
    windowed.window.hidden = true;
    windowed.window.vsync = false;
    windowed.touchControls = touchControls;
    windowed.maxFrames = 1;
    windowed.screenshotFolder = screenshotFolder;
    size_ = {float(width), float(height)};
    if (!loop.open(world(), windowed)) return false;
    person = &world().addSystem<SdlPerson>();
    return true;
  }

  World& world() { return session_->world(); }
  Vec2 windowSize() const { return size_; }

  void frames(int n) {
    for (int i = 0; i < n; ++i) loop.run(world());
  }
  // Runs the window's frames until `done` holds or `seconds` of real time have passed.
  bool runUntil(const std::function<bool()>& done, double seconds) {
    const double end = world().time().realTime + seconds;
    while (!done() && world().time().realTime < end) loop.run(world());
    return done();
  }
  // Runs until the person has sent everything, and one frame more for the last of it.
  void settle(double atMost = 5) {
    runUntil([&] { return person->idle(); }, atMost);
    frames(1);
  }

  SceneObject& at(const std::string& path) {
    SceneObject* o = world().find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  // The middle of a UI object as the window shows it (window units: the offscreen window has
  // as many pixels as units).
  Vec2 centreOf(const std::string& path) {
    SceneObject& o = at(path);
    const Canvas* canvas = Canvas::of(o);
    auto place = UiPlacement::of(o);
    if (!canvas || !place) throw std::runtime_error(path + " is on no canvas");
    return canvas->toScreen(place->referenceRect()).center();
  }
  LayoutRect screenRectOf(const std::string& path) {
    SceneObject& o = at(path);
    return Canvas::of(o)->toScreen(UiPlacement::of(o)->referenceRect());
  }

  int errors() {
    int n = 0;
    for (auto& l : LogSinks::get().peekCaptured())
      if (l.level == LogLevel::Error) ++n;
    return n;
  }

  // A preference file kept across sessions (a restart); empty: a fresh store in memory.
  std::string prefsPath;
  // Where F12 saves; empty: F12 does nothing.
  std::filesystem::path screenshotFolder;
  ScopedEnvironment env;
  std::unique_ptr<RenderWindow> keepAlive_;
  std::unique_ptr<GameSession> session_;
  WindowedLoop loop;
  SdlPerson* person = nullptr;
  Vec2 size_;
};

}  // namespace outpost::testing
