// The settings, controls and touch layout screens of the shipped menu in both languages, as the
// game renders them offscreen; the pictures are kept in the test folder to be looked at.
#include <gtest/gtest.h>

#include <string>

#include "app/GameSession.h"
#include "app/OffscreenScreenshot.h"
#include "frontend/ControlsPanel.h"
#include "localization/Languages.h"
#include "localization/Localization.h"
#include "engine/render/RenderTestSupport.h"
#include "modes/SavedProgress.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/input/EngineInput.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/render/Image.h"
#include "platform/engine/ui/EventSystem.h"
#include "support/ScopedEnvironment.h"

namespace outpost {
namespace {

bool rust(Rgba8 p) {
  return p.r > 110 && p.r > p.g + 40 && p.g > p.b;
}
bool grey(Rgba8 p) {
  return p.r > 60 && p.r < 110 && std::abs(int(p.r) - int(p.b)) < 12;
}
bool reddish(Rgba8 p) {
  return p.r > p.g + 30 && p.r > p.b + 30;
}

class SettingsScreenshot : public ::testing::TestWithParam<const char*> {};

TEST_P(SettingsScreenshot, TheThreeScreensShowTheirControls) {
  auto keepAlive = testing::openTestWindow();
  if (!keepAlive) GTEST_SKIP() << "no offscreen GL context here";
  testing::ScopedEnvironment env;
  env.set("XDG_DATA_HOME", ::testing::TempDir());
  LogSinks::get().setEcho(false);
  // The language is chosen once a process: start afresh, as a new run of the game would, and
  // leave the table as it was for the tests after this one.
  const bool wasChosen = Languages::isInitLanguages && Localization::localizationLoaded;
  const std::string before = Localization::language();
  Localization::reset();
  Languages::isInitLanguages = false;
  AppOptions options;
  options.headless = true;
  options.fresh = true;
  options.language = GetParam();
  GameSession session(options);
  World& world = session.world();
  world.prefs().writeInt(SavedProgress::totalRewardGet, 7);  // no login gift over the menu
  ASSERT_TRUE(session.loadFirstScene());
  world.stepFrames(5, session.fixedDelta());
  LogSinks::get().takeCaptured();
  auto open = [&](const char* path) {
    SceneObject* o = world.find(path);
    ASSERT_NE(o, nullptr) << path;
    EXPECT_TRUE(bool(EventSystem::of(world).click(*o))) << path;
    world.stepFrames(3, session.fixedDelta());
  };
  auto shoot = [&](const std::string& name) {
    const std::string path = ::testing::TempDir() + name + "-" + GetParam() + ".png";
    EXPECT_EQ(OffscreenScreenshot::run(world, {.path = path, .frames = 1}), 0);
    auto picture = Image::load(path);
    EXPECT_TRUE(picture.has_value()) << path;
    return picture.value_or(Image{});
  };
  open("Canvas/Main/PlayCard/SettingBtn");
  const Image settings = shoot("settings");
  ASSERT_EQ(settings.width(), 1280);
  EXPECT_TRUE(rust(settings.at(340, 600))) << "the Controls button";
  EXPECT_TRUE(rust(settings.at(940, 600))) << "the Touch layout button";
  EXPECT_TRUE(grey(settings.at(985, 230))) << "the full screen switch";

  open("Canvas/Settings/SettingsCard/ControlsBtn");
  const Image controls = shoot("controls");
  ASSERT_EQ(controls.width(), 1280);
  EXPECT_TRUE(grey(controls.at(305, 430))) << "Jump's key cell";
  EXPECT_TRUE(grey(controls.at(1225, 620))) << "Pause's pad cell";

  // Waiting for a key, and the question when the key is taken: Crouch on Space, Jump's key.
  auto* panel = world.find("Canvas/Controls")->getComponent<ControlsPanel>();
  ASSERT_NE(panel, nullptr);
  const int crouch = 4 + int(Action::Crouch);
  panel->Capture(crouch, true);
  world.stepFrames(2, session.fixedDelta());
  panel->Capture(crouch, false);
  world.stepFrames(2, session.fixedDelta());
  shoot("controls-waiting");
  EngineInput& input = inputOf(world);
  input.pressKey(Key::Space);
  world.stepFrames(1, session.fixedDelta());
  input.releaseKey(Key::Space);
  world.stepFrames(2, session.fixedDelta());
  ASSERT_TRUE(panel->asking());
  shoot("controls-conflict");
  open("Canvas/Controls/Conflict/Card/ConflictCancel");
  open("Canvas/Controls/ControlsBackBtn");
  open("Canvas/Settings/SettingsCard/TouchLayoutBtn");
  const Image touch = shoot("touch-layout");
  ASSERT_EQ(touch.width(), 1280);
  EXPECT_TRUE(reddish(touch.at(1150, 680))) << "the HUD's corner, kept clear";
  EXPECT_FALSE(reddish(touch.at(1180, 440))) << "the fire button, outside it";
  // Every word the three screens asked for is in the language's table.
  for (const LogLine& line : LogSinks::get().takeCaptured())
    EXPECT_EQ(line.text.find("[Localization]"), std::string::npos) << line.text;
  Localization::reset();
  Languages::isInitLanguages = wasChosen;
  if (wasChosen) Localization::setLanguage(before);
  LogSinks::get().takeCaptured();
  LogSinks::get().setEcho(true);
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsScreenshot, ::testing::Values("English", "Chinese"));

}  // namespace
}  // namespace outpost
