#include <gtest/gtest.h>

#include <string>

#include "app/GameSession.h"
#include "app/autoplay/AutoplayRunner.h"
#include "app/autoplay/ModeManagerView.h"
#include "modes/LevelManager.h"
#include "modes/SavedProgress.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Text.h"
#include "platform/kit/PlayerVitals.h"

namespace outpost {
namespace {

// The whole game as the headless demo runs it: an empty store, the desktop host granting
// videos, the bot starting from the menu.
class AutoplayEndToEnd : public ::testing::Test {
 protected:
  AutoplayEndToEnd() { LogSinks::get().setEcho(false); }
  ~AutoplayEndToEnd() override { LogSinks::get().setEcho(true); }

  static AppOptions options() {
    AppOptions o;
    o.headless = true;
    o.fresh = true;
    return o;
  }

  GameSession session{options()};
  World& world = session.world();
};

// Hurts the player to death whenever `when` holds, as often as it takes.
std::function<void(World&)> killPlayerWhen(std::function<bool(World&)> when) {
  return [when = std::move(when)](World& w) {
    if (!when(w)) return;
    if (auto* vitals = w.findFirst<PlayerVitals>(); vitals && vitals->hitPoints() > 0)
      vitals->ApplyDamage(1000);
  };
}

TEST_F(AutoplayEndToEnd, FromAnEmptyStoreTheBotWinsMissionZeroFromTheMenu) {
  // The menu of a first start pays the first timed gift 2 s after it opens if the bot is still
  // there by then (a background load may take that long); the mission itself pays 200.
  AutoplayResult r = AutoplayRunner::runOnce(session, "mission", 0, 300);
  EXPECT_TRUE(r.won) << r.summary();
  EXPECT_EQ(r.coinsBefore, 0);
  ASSERT_TRUE(r.coinsAtPlay == 0 || r.coinsAtPlay == 500) << r.coinsAtPlay;
  EXPECT_EQ(world.prefs().readInt(SavedProgress::TotalCash), r.coinsAtPlay + 200);
  EXPECT_EQ(world.prefs().readInt(SavedProgress::LevelUnlocked), 1);
}

TEST_F(AutoplayEndToEnd, TheCompletionPanelShowsTheReward) {
  std::string shown;
  AutoplayRunner::runOnce(session, "mission", 0, 300, [&shown](World& w) {
    auto* m = w.findFirst<LevelManager>();
    if (m && ModeManagerView::panelShown(*m, 2) && m->TotalCash) shown = m->TotalCash->text;
  });
  EXPECT_EQ(shown, "200");
}

TEST_F(AutoplayEndToEnd, InAMissionADeathIsRevivedThroughTheHostAndTheMissionIsStillWon) {
  bool hurt = false;
  int deaths = 0;
  AutoplayResult r = AutoplayRunner::runOnce(session, "mission", 0, 300, [&](World& w) {
    auto* vitals = w.findFirst<PlayerVitals>();
    if (!vitals || w.activeSceneIndex() != 1) return;
    if (!hurt && w.time().levelTime() > 3) {
      hurt = true;
      vitals->ApplyDamage(1000);
      ++deaths;
    }
  });
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(r.won) << "the bot took the revive and went on: " << r.summary();
}

TEST_F(AutoplayEndToEnd, SurvivalReachesTheThirdWaveAndPaysTenCoinsAKill) {
  int wave = 0;
  AutoplayResult r = AutoplayRunner::runOnce(
      session, "survival", 0, 600, killPlayerWhen([&wave](World& w) {
        if (Component* m = ModeManagerView::find(w))
          wave = std::max(wave, ModeManagerView::intField(*m, "m_currentWayIndex"));
        return wave >= 3;
      }));
  EXPECT_GE(wave, 3) << r.summary();
  EXPECT_GT(r.kills, 0);
  EXPECT_EQ(r.coinsAfter - r.coinsAtPlay, 10 * r.kills) << r.summary();
}

}  // namespace
}  // namespace outpost
