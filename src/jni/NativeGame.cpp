/*
 * Turns word lists from Java into options and starts the game in one of two ways. A whole run
 * blocks until the game ends and leaves the shared session alone. A session is opened once, then
 * takes console lines until it is closed or replaced; one mutex guards it throughout.
 */
#include "jni/NativeGame.h"

#include <memory>
#include <mutex>
#include <optional>

#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "app/console/AutomationConsole.h"
#include "platform/engine/core/Log.h"

namespace outpost {

namespace {

// The JNI host is the only host a game run from Java has.
constexpr const char* kJniHost = "jni";

// The pointers in argv point into words, so they are taken only after the list is complete;
// growing it later would leave them dangling. The host is set after parsing and so overrides one
// named in the words.
std::optional<AppOptions> parse(const std::vector<std::string>& args) {
  std::vector<std::string> words{"outpost"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  AppOptions options;
  if (AppOptions::parse(int(argv.size()), argv.data(), options)) return std::nullopt;
  options.host = kJniHost;
  return options;
}

// Members are destroyed in reverse order, so the console also goes first when the Session itself
// is destroyed.
struct Session {
  std::unique_ptr<GameSession> game;
  std::unique_ptr<AutomationConsole> console;
};

std::mutex sessionMutex;
Session session;

void closeSession() {
  // The console goes before the world it drives.
  session.console.reset();
  session.game.reset();
}

}  // namespace

int NativeGame::run(const std::vector<std::string>& args) {
  std::optional<AppOptions> options = parse(args);
  if (!options) return 2;
  return GameSession::run(*options);
}

bool NativeGame::open(const std::vector<std::string>& args) {
  std::optional<AppOptions> options = parse(args);
  std::lock_guard lock(sessionMutex);
  // The old session is closed before the options are checked, so a failed open leaves no session
  // at all.
  closeSession();
  if (!options) {
    log::error("the game's library cannot open a session with those words");
    return false;
  }
  session.game = std::make_unique<GameSession>(*options);
  AutomationConsole::Setup setup;
  setup.fixedDelta = session.game->fixedDelta();
  session.console = std::make_unique<AutomationConsole>(session.game->world(), std::move(setup));
  return true;
}

std::string NativeGame::command(const std::string& line) {
  // The lock is held while the line runs, so a close from another thread waits for the command to
  // finish.
  std::lock_guard lock(sessionMutex);
  if (!session.console) return R"({"ok":false,"error":"no game session is open"})";
  return session.console->run(line);
}

void NativeGame::close() {
  std::lock_guard lock(sessionMutex);
  closeSession();
}

}  // namespace outpost
