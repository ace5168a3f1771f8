/*
 * Turns a plan into one or more headless play-throughs and prints one result line for each. A run
 * loads scene 0, puts a bot on an object that outlives scene loads, and steps the world until the
 * play scene is active. It then keeps stepping until a result panel shows, the scene changes or
 * time runs out. Coins and unlocks are read from the world's preferences around the run, so later
 * runs start from the progress earlier ones left.
 */
#include "app/autoplay/AutoplayRunner.h"

#include <cstdio>
#include <sstream>

#include "app/GameSession.h"
#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/ModeManagerView.h"
#include "modes/SavedProgress.h"
#include "platform/engine/core/Log.h"

namespace outpost {

std::string AutoplayResult::summary() const {
  std::ostringstream s;
  s << "mode=" << mode;
  if (mode == "mission") s << " mission=" << mission;
  // A started run without a win reads as lost, even if it ran out of time or left the scene.
  // Adding 0.5 before the cast rounds the time, so 12.6 prints as 13s.
  s << " result="
    << (won       ? "won"
        : started ? "lost"
                  : "not-started")
    << " gameTime=" << int(gameTime + 0.5) << "s"
    << " kills=" << kills << " coins=" << coinsBefore << "->" << coinsAfter
    << " LevelUnlocked=" << levelUnlocked;
  return s.str();
}

bool AutoplayRunner::parsePlan(const std::string& plan, std::string& mode, int& mission) {
  std::istringstream in(plan);
  in >> mode;
  if (mode == "survival") return true;
  if (mode != "mission") return false;
  // The outputs are written before the checks finish, so they are meaningful only when this
  // returns true.
  if (!(in >> mission) || mission < 0 || mission > 19) return false;
  return true;
}

AutoplayResult AutoplayRunner::runOnce(GameSession& session, const std::string& mode, int mission,
                                       double maxGameSeconds,
                                       const std::function<void(World&)>& everyFrame) {
  World& world = session.world();
  AutoplayResult r;
  r.mode = mode;
  r.mission = mission;
  r.coinsBefore = world.prefs().readInt(SavedProgress::TotalCash);
  world.loadSceneNow(0);
  SceneObject& holder = world.createObject("Autoplay");
  // The bot must still be there after the menu scene is replaced by the play scene.
  world.keepAcrossLoads(holder);
  auto* bot = holder.addComponent<AutoplayBot>();
  bot->mode = mode;
  bot->mission = mission;
  const int playScene = mode == "survival" ? 2 : 1;
  const float dt = session.fixedDelta();
  // Menu: the bot clicks through within a minute of game time. The scene it starts loads in the
  // background, which takes real time whatever the frames do, so a load under way is waited for.
  for (int i = 0;
       world.activeSceneIndex() != playScene && (i < int(60 / dt) || world.sceneLoadPending()); ++i)
    world.step(dt);
  r.started = world.activeSceneIndex() == playScene;
  r.coinsAtPlay = world.prefs().readInt(SavedProgress::TotalCash);
  double start = world.time().realTime;
  Ref<Component> manager;
  while (world.activeSceneIndex() == playScene && world.time().realTime - start < maxGameSeconds) {
    world.step(dt);
    if (everyFrame) everyFrame(world);
    Component* m = ModeManagerView::find(world, manager);
    if (!m) continue;
    // Panel 2 counts as a win in a mission only; panel 1 ends the run in either mode with `won`
    // left false.
    if (mode == "mission" && ModeManagerView::panelShown(*m, 2)) {
      r.won = true;
      break;
    }
    if (ModeManagerView::panelShown(*m, 1)) break;
  }
  r.gameTime = world.time().levelTime();
  if (Component* m = ModeManagerView::find(world))
    r.kills = ModeManagerView::intField(*m, mode == "survival" ? "TotalKilled" : "enemykilled");
  // Two more frames run first, so coins or unlocks stored just after the ending are counted.
  world.stepFrames(2, dt);
  r.coinsAfter = world.prefs().readInt(SavedProgress::TotalCash);
  r.levelUnlocked = world.prefs().readInt(SavedProgress::LevelUnlocked);
  // The holder outlives scene loads, so without this the next run would have two bots.
  holder.destroy();
  world.step(dt);
  return r;
}

int AutoplayRunner::run(GameSession& session, const std::string& plan, int runs) {
  std::string mode;
  int mission = 0;
  if (!parsePlan(plan, mode, mission)) {
    std::fprintf(stderr, "autoplay: expected 'mission N' (0 to 19) or 'survival', got '%s'\n",
                 plan.c_str());
    return 2;
  }
  if (!session.world().resources().exists("scenes/0.json")) {
    std::fprintf(stderr, "autoplay: the menu scene is not built yet\n");
    return 1;
  }
  // This only warns; the run still goes ahead.
  if (mode == "mission" && mission > session.world().prefs().readInt(SavedProgress::LevelUnlocked))
    std::fprintf(stderr, "autoplay: mission %d is locked in this store (LevelUnlocked is %d)\n",
                 mission, session.world().prefs().readInt(SavedProgress::LevelUnlocked));
  for (int i = 0; i < runs; ++i) {
    AutoplayResult r = runOnce(session, mode, mission);
    std::printf("%s\n", r.summary().c_str());
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace outpost
