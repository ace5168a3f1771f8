// One run of the game: opens the preference store, builds the world with its systems and runs
// it headless, scripted or in a window.
#pragma once

#include <memory>

#include "app/AppOptions.h"
#include "platform/engine/core/PreferenceStore.h"
#include "platform/engine/core/World.h"

namespace outpost {

class GameSession {
 public:
  explicit GameSession(const AppOptions& options);
  ~GameSession();

  World& world() { return *world_; }
  const AppOptions& options() const { return options_; }
  float fixedDelta() const { return float(1.0 / options_.fps); }

  // Loads the scene the options name, if its file exists; false (logged) otherwise.
  bool loadFirstScene();
  std::shared_ptr<class SimulatedHost> simulatedHost() const { return host_; }

  // Runs what the options ask for; returns the process exit code.
  static int run(const AppOptions& options);

 private:
  // The automation console over the script the options name.
  static int runScript(GameSession& session);

  AppOptions options_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<World> world_;
  std::shared_ptr<class SimulatedHost> host_;
};

}  // namespace outpost
