// The autoplay bot plays every mission of the shipped game from the menu with the first gun and
// the coins the missions before it paid: each must be won by walking the navmesh, aiming,
// shooting and, when the ammunition runs out, buying more.
#include <gtest/gtest.h>

#include <string>

#include "app/GameSession.h"
#include "app/autoplay/AutoplayRunner.h"
#include "modes/SavedProgress.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/PreferenceStore.h"
#include "support/ScopedEnvironment.h"

namespace outpost {
namespace {

class AutoplayMissions : public ::testing::TestWithParam<int> {
 protected:
  AutoplayMissions() {
    LogSinks::get().setEcho(false);
    LogSinks::get().takeCaptured();
    env.set("OUTPOST_ASSETS", OUTPOST_SOURCE_ASSETS);
    env.set("XDG_DATA_HOME", ::testing::TempDir());
  }
  ~AutoplayMissions() override { LogSinks::get().setEcho(true); }

  testing::ScopedEnvironment env;
};

TEST_P(AutoplayMissions, TheBotWinsTheMissionWithThePistol) {
  AppOptions options;
  options.headless = true;
  options.fresh = true;
  GameSession session(options);
  PreferenceStore& prefs = session.world().prefs();
  const int mission = GetParam();
  prefs.writeInt(SavedProgress::LevelUnlocked, mission);
  prefs.writeInt(SavedProgress::TotalCash, 200 * mission);
  const AutoplayResult r = AutoplayRunner::runOnce(session, "mission", mission, 240);
  // What went wrong, when it did: the bot's own notes and every warning or error.
  std::string notes;
  for (const LogLine& line : LogSinks::get().takeCaptured())
    if (line.level != LogLevel::Info || line.text.starts_with("autoplay"))
      notes += "\n  " + line.text;
  EXPECT_TRUE(r.won) << r.summary() << notes;
  EXPECT_EQ(prefs.readInt(SavedProgress::LevelUnlocked), mission + 1) << r.summary();
}

INSTANTIATE_TEST_SUITE_P(EveryMission, AutoplayMissions, ::testing::Range(0, 20));

}  // namespace
}  // namespace outpost
