#include "app/GameSession.h"

#include <SDL.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>

#include "app/OffscreenScreenshot.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/input/SavedBindings.h"

namespace outpost {

namespace {
std::string systemLanguage(const AppOptions& o) {
  if (!o.language.empty()) return o.language;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return languageFromLocale(v);
  return "English";
}
}  // namespace

GameSession::GameSession(const AppOptions& options) : options_(options) {
  if (options_.fresh) {
    prefs_ = std::make_unique<PreferenceStore>(PreferenceStore::openInMemory());
  } else {
    std::filesystem::path path = options_.prefsPath.empty()
                                     ? PreferenceStore::defaultPath()
                                     : std::filesystem::path(options_.prefsPath);
    prefs_ = std::make_unique<PreferenceStore>(PreferenceStore::openFile(path));
    if (options_.prefsPath.empty())
      LogSinks::get().openFile((path.parent_path() / "outpost.log").string());
  }
  world_ = std::make_unique<World>();
  world_->setPreferences(prefs_.get());
  world_->random().seed(options_.seed);
  world_->services().language = systemLanguage(options_);
  InputSystem::install(*world_).setBindings(SavedBindings::load(*prefs_));
}

GameSession::~GameSession() {
  world_.reset();
  prefs_.reset();
}

int GameSession::run(const AppOptions& options) {
  bool haveDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  AppOptions o = options;
  if (!o.headless && o.script.empty() && o.screenshot.empty() && !haveDisplay) {
    log::info("No display found: running the headless demo instead of a window.");
    o.headless = true;
    if (o.autoplay.empty()) o.autoplay = "mission 0";
  }
  GameSession session(o);
  World& world = session.world();
  if (!o.screenshot.empty())
    return OffscreenScreenshot::run(
        world, {.path = o.screenshot, .frames = std::max(1, o.frames), .touchControls = o.touch});
  // Until the windowed runtime and the bot are wired in, a headless run shows the engine ticking.
  world.stepFrames(int(o.fps), session.fixedDelta());
  log::info("Ran " + std::to_string(world.time().frame) + " frames headless.");
  return 0;
}

}  // namespace outpost
