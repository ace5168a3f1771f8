/*
 * Builds a world on top of a preference store and drives it in the one mode the options select.
 * The static run may adjust a copy of the options, then constructs the session, whose constructor
 * opens the store first because the world and its input bindings read from it. Control then goes
 * to the script console, the offscreen screenshot, the window, autoplay or a short headless
 * stepping, in that order of precedence. The helpers taking a session share its world, options and
 * fixed time step.
 */
#include "app/GameSession.h"

#include <SDL.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/OffscreenScreenshot.h"
#include "app/SdlKeyMap.h"
#include "app/WindowedLoop.h"
#include "app/autoplay/AutoplayRunner.h"
#include "app/console/AutomationConsole.h"
#include "localization/Languages.h"
#include "localization/Localization.h"
#include "platform/engine/audio/AudioWorld.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/PlayerSettings.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/input/KeyLabels.h"
#include "platform/engine/input/SavedBindings.h"
#include "platform/engine/navigation/NavigationSystem.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/scene/SceneFileSource.h"
#include "platform/engine/ui/UiInput.h"
#include "platform/host/DesktopHostSystem.h"
#include "platform/host/HostActivity.h"
#include "platform/host/JniHostSystem.h"
#include "platform/host/NoHost.h"
#include "platform/host/SimulatedHostSystem.h"

namespace outpost {

namespace {
// An explicit option wins; otherwise the first variable that is set and not empty decides. With
// LC_ALL="" and LANG="de_DE.UTF-8", LC_ALL is skipped and LANG's value is converted.
std::string systemLanguage(const AppOptions& o) {
  if (!o.language.empty()) return o.language;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return languageFromLocale(v);
  return "English";
}

// The host's toasts in the player's language: the game's texts are their own keys, and one
// without an entry (a host's own message) shows as it is, without the table's warning.
std::string localizedText(const std::string& text) {
  Languages::Init();
  const std::string* value = Localization::dictionary.find(text);
  return value ? *value : text;
}
}  // namespace

GameSession::GameSession(const AppOptions& options) : options_(options) {
  // A fresh run ignores prefsPath and touches no database file, so it also opens no log file here.
  if (options_.fresh) {
    prefs_ = std::make_unique<PreferenceStore>(PreferenceStore::openInMemory());
  } else {
    std::filesystem::path path = options_.prefsPath.empty()
                                     ? PreferenceStore::defaultPath()
                                     : std::filesystem::path(options_.prefsPath);
    prefs_ = std::make_unique<PreferenceStore>(PreferenceStore::openFile(path));
    // The log goes beside the default database only; a run given its own prefsPath leaves the
    // player's log alone.
    if (options_.prefsPath.empty())
      LogSinks::get().openFile((path.parent_path() / "outpost.log").string());
  }
  world_ = std::make_unique<World>();
  // The world gets a raw pointer while the session keeps ownership, so the store must outlive the
  // world.
  world_->setPreferences(prefs_.get());
  world_->random().seed(options_.seed);
  world_->services().language = systemLanguage(options_);
  InputSystem::install(*world_).setBindings(SavedBindings::load(*prefs_));
  // Screens name keys as the player's keyboard layout prints them.
  KeyLabels::of(*world_).setLookup(&SdlKeyMap::layoutName);
  UiInput::install(*world_);
  PhysicsSystem::install(*world_);
  NavigationSystem::install(*world_);
  AudioWorld::install(*world_, options_.headless ? AudioOutput::Silent : AudioOutput::Device);
  SceneFileSource::install(*world_);
  // The host must be in place before the SDK bridge first wakes: it reads the activity once.
  if (options_.host == "desktop") {
    DesktopHostSystem::install(*world_, localizedText);
  } else if (options_.host == "simulated") {
    SimulatedHost::Settings settings;
    settings.manual = options_.hostAnswers == "manual";
    // host_ stays null for the other host kinds, and runScript passes it to the console either
    // way.
    host_ = SimulatedHostSystem::install(*world_, settings);
    host_->setTextLookup(localizedText);
  } else if (options_.host == "jni") {
    JniHostSystem::install(*world_);
  } else {
    HostActivity::install(*world_, std::make_shared<NoHost>());
  }
}

bool GameSession::loadFirstScene() {
  // A scene without a file is only a warning, while one that throws during loading is logged as an
  // error; both return false. Scene 3 is looked up as "scenes/3.json".
  if (!world_->resources().exists("scenes/" + std::to_string(options_.scene) + ".json")) {
    log::warning("scene " + std::to_string(options_.scene) + " is not built yet");
    return false;
  }
  try {
    world_->loadSceneNow(options_.scene);
    return true;
  } catch (const std::exception& e) {
    log::error(e.what());
    return false;
  }
}

GameSession::~GameSession() {
  // The world goes first because it holds a pointer into the store. host_ is released after this
  // body, so a simulated host outlasts both.
  world_.reset();
  prefs_.reset();
}

int GameSession::runScript(GameSession& session) {
  const AppOptions& o = session.options();
  AutomationConsole::Setup setup;
  setup.fixedDelta = session.fixedDelta();
  setup.host = session.simulatedHost();
  // Headless leaves the screenshot callback unset. Capturing the session by reference works
  // because the console lives only within this call.
  if (!o.headless)
    setup.screenshot = [&session](const std::string& path, int width, int height) {
      ScreenshotRequest request{.path = path,
                                .frames = 1,
                                .width = width,
                                .height = height,
                                .frameDelta = session.fixedDelta(),
                                .touchControls = session.options().touch};
      // Turns the exit code into an exception, so a failed picture does not pass for a taken one.
      if (OffscreenScreenshot::run(session.world(), request) != 0)
        throw std::runtime_error("the screenshot could not be taken (see the log)");
    };
  AutomationConsole console(session.world(), std::move(setup));
  if (o.script == "-") {
    console.runScript(std::cin, std::cout);
    return 0;
  }
  std::ifstream file(o.script);
  if (!file) {
    log::error("cannot read the script " + o.script);
    return 1;
  }
  console.runScript(file, std::cout);
  return 0;
}

int GameSession::run(const AppOptions& options) {
#ifdef __ANDROID__
  const bool haveDisplay = true;  // a phone always has its screen
#else
  const bool haveDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
#endif
  // The copy is changed before the session exists, since its constructor picks silent or device
  // audio from headless.
  AppOptions o = options;
  if (!o.headless && o.script.empty() && o.screenshot.empty() && !haveDisplay) {
    log::info("No display found: running the headless demo instead of a window.");
    o.headless = true;
    if (o.autoplay.empty()) o.autoplay = "mission 0";
  }
  GameSession session(o);
  World& world = session.world();
  // A scripted run starts with no scene loaded. Otherwise a failed load is logged and the run
  // still goes on.
  if (o.script.empty()) session.loadFirstScene();
  if (!o.script.empty()) return runScript(session);
  if (!o.screenshot.empty())
    return OffscreenScreenshot::run(
        world, {.path = o.screenshot, .frames = std::max(1, o.frames), .touchControls = o.touch});
  if (!o.headless) {
    // Declared inside this block so it is destroyed before the session: its destructor still uses
    // the world's renderer.
    WindowedLoop loop;
    WindowedOptions windowed;
    // The command line overrides the player's display settings for this run only.
    const PlayerSettings& settings = PlayerSettings::of(world);
    windowed.window.fullscreen = o.fullscreen || settings.fullscreen;
    // An explicit choice wins both ways, so --no-vsync beats a stored true; the fullscreen option
    // above can only switch it on.
    windowed.window.vsync = o.vsync.value_or(settings.vsync);
    windowed.touchControls = o.touch;
    windowed.screenshotFolder = PreferenceStore::defaultPath().parent_path() / "screenshots";
    if (loop.open(world, windowed)) return loop.run(world);
    log::info("No window could be opened: running headless instead.");
  }
  if (!o.autoplay.empty()) return AutoplayRunner::run(session, o.autoplay, o.runs);
  // Steps about one second of game time: at 40 fps, 40 frames of 0.025 s. A fractional rate is
  // cut, so 29.97 gives 29 frames.
  world.stepFrames(int(o.fps), session.fixedDelta());
  log::info("Ran " + std::to_string(world.time().frame) + " frames headless.");
  return 0;
}

}  // namespace outpost
