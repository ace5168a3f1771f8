// Runs the bot headless from the menu, one run after another, and reports each run.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace outpost {

class GameSession;
class World;

struct AutoplayResult {
  std::string mode;  // "mission" or "survival"
  int mission = 0;
  bool started = false;  // the play scene was reached (a locked mission cannot be chosen)
  bool won = false;
  double gameTime = 0;  // seconds of play in the mode's scene
  int kills = 0;
  int coinsBefore = 0, coinsAfter = 0;
  int coinsAtPlay = 0;    // when the play scene started: the menu may pay a timed gift first
  int levelUnlocked = 0;  // after the run
  std::string summary() const;
};

class AutoplayRunner {
 public:
  // `plan` is "mission N" or "survival".
  static bool parsePlan(const std::string& plan, std::string& mode, int& mission);
  // `everyFrame` runs after each frame of play (tests use it to hurt the player, say).
  static AutoplayResult runOnce(GameSession& session, const std::string& mode, int mission,
                                double maxGameSeconds = 600,
                                const std::function<void(World&)>& everyFrame = {});
  static int run(GameSession& session, const std::string& plan, int runs);
};

}  // namespace outpost
