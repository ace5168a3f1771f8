/*
 * These tests check the ladder of seven timed gifts: when a gift is due, what it pays and what is
 * saved. A test writes a saved state, builds the scene with startScene and runs past the 2 s
 * delay, then reads coins, count, panel and icons. The count of gifts taken and the moment of the
 * last one live in the preferences, so they carry over when a test destroys the scene and starts
 * another. The fixture's clock value, now, is moved by hand to let hours pass.
 */
#include "frontend/TimeRewardTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "modes/SavedProgress.h"
#include "modes/TickStamp.h"
#include "platform/engine/core/SceneObject.h"
#include "support/PartWayFault.h"

namespace outpost {
namespace {

using std::chrono::hours;
using std::chrono::minutes;

class TimedReward : public testing::FrontendFixture {
 protected:
  // The menu's reward: a hidden panel with seven hidden icons.
  TimeRewardTest& startScene() {
    SceneObject& root = world.createObject("Reward");
    panel = &world.createObject("RewardPanel", &root);
    panel->setActive(false);
    // Some tests start the scene several times, so the icon list is emptied here and panel is
    // pointed at the newest scene.
    icons.clear();
    auto* reward = root.addComponent<TimeRewardTest>();
    // The references are filled in after the component is added, so no frame may run before
    // startScene returns.
    reward->rewardPanel = Ref<SceneObject>(panel);
    for (int i = 0; i < 7; ++i) {
      SceneObject& icon = world.createObject("Icon" + std::to_string(i), panel);
      icon.setActive(false);
      icons.push_back(&icon);
      reward->rewardIcon.emplace_back(&icon);
    }
    return *reward;
  }
  // What a start of the scene does once its 2 s have passed.
  void startAndWait() {
    startScene();
    runFor(2.1);
  }
  // A player who took `count` gifts, the last one `ago` before now.
  void savedLadder(int count, Clock::duration ago) {
    // This flag marks that the first start is over. With it set, the start reads the saved moment
    // below instead of writing a new one.
    prefs.writeInt(SavedProgress::oneTimeTime, 1);
    prefs.writeInt(SavedProgress::totalRewardGet, count);
    prefs.writeText(SavedProgress::sysString,
                    TickStamp::encode(std::chrono::time_point_cast<DeviceClock::Ticks>(now - ago)));
  }
  int cash() { return prefs.readInt(SavedProgress::TotalCash); }
  int count() { return prefs.readInt(SavedProgress::totalRewardGet); }
  int iconsShown() {
    int n = 0;
    for (SceneObject* icon : icons) n += icon->activeSelf() ? 1 : 0;
    return n;
  }
  std::vector<std::string> infoLines() {
    std::vector<std::string> out;
    for (const LogLine& l : logLines()) out.push_back(l.text);
    return out;
  }

  SceneObject* panel = nullptr;
  std::vector<SceneObject*> icons;
};

TEST_F(TimedReward, VeryFirstStartGivesTheFirstGiftAfterTwoSeconds) {
  startScene();
  // The checks at 1.9 s and 2.1 s lie on either side of the delay, so a gift paid too early fails
  // as well as one that never comes.
  runFor(1.9);
  EXPECT_EQ(cash(), 0);
  EXPECT_FALSE(panel->activeSelf());
  runFor(0.2);
  EXPECT_EQ(cash(), 500);
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(prefs.readInt(SavedProgress::oneTimeTime), 1);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(icons.at(0)->activeSelf());
  EXPECT_EQ(iconsShown(), 1);
  EXPECT_EQ(infoLines(), (std::vector<std::string>{"oldDate: 2026-03-01 23:00:00",
                                                   "Difference: 00:00:00", "REsult: 0"}));
}

// Count, moment and coins in one transaction: a crash after the count once lost the gift.
TEST_F(TimedReward, TheFirstMomentAndEachGiftAreSavedWholeOrNotAtAll) {
  TimeRewardTest& reward = startScene();
  auto read = [&] {
    return testing::savedValues(prefs, {"oneTimeTime", "totalRewardGet", "TotalCash"},
                                {"sysString"});
  };
  const std::string nowStamp =
      TickStamp::encode(std::chrono::time_point_cast<DeviceClock::Ticks>(now));
  // The start sets two values, the flag and the moment, which fits the expected 2. The gift then
  // writes count, coins and moment, which fits the 3. The stamp is the same in both because now
  // does not move between them.
  EXPECT_EQ(testing::writesOfAllOrNothing(prefs, [&] { reward.onStart(); }, read,
                                          {{"oneTimeTime", "1"},
                                           {"totalRewardGet", "0"},
                                           {"TotalCash", "0"},
                                           {"sysString", nowStamp}}),
            2);
  EXPECT_EQ(testing::writesOfAllOrNothing(prefs, [&] { reward.unlockReward(); }, read,
                                          {{"oneTimeTime", "1"},
                                           {"totalRewardGet", "1"},
                                           {"TotalCash", "500"},
                                           {"sysString", nowStamp}}),
            3);
}

TEST_F(TimedReward, LogsTheSavedMomentTheDifferenceAndTheDays) {
  // The fixture's now is 2026-03-01 23:00, so 36 h 30 min earlier is 10:30 on 28 February. The day
  // value is a fraction: 36.5 / 24 = 1.5208333333333333.
  savedLadder(1, hours(36) + minutes(30));
  startScene();
  frames(1);
  EXPECT_EQ(infoLines(),
            (std::vector<std::string>{"oldDate: 2026-02-28 10:30:00", "Difference: 1.12:30:00",
                                      "REsult: 1.5208333333333333"}));
}

// One saved state and what a start must make of it. Icons are counted after the start, so they
// include the gift just paid.
struct LadderCase {
  const char* name;
  int countBefore;
  std::chrono::system_clock::duration sinceLastGift;
  int coinsAdded;
  int countAfter;
  bool panelShown;
  int iconsShown;
};

TEST_F(TimedReward, PaysTheGiftThatIsDueAndNoOther) {
  // With a count of n from 0 to 6, the next gift is due n whole days after the last, and the limit
  // itself counts: 24 h is enough for n = 1, while n = 2 needs 48 h. A negative count, or one of 7
  // and above, pays nothing however long the wait, and the icons stay between 0 and 7.
  const std::vector<LadderCase> cases = {
      {"23 hours after the first gift", 1, hours(23), 0, 1, false, 1},
      {"exactly 24 hours after the first gift", 1, hours(24), 600, 2, true, 2},
      {"a day after the second gift", 2, hours(24), 0, 2, false, 2},
      {"two days after the second gift", 2, hours(48), 700, 3, true, 3},
      {"the last gift after six days", 6, hours(24 * 6), 1500, 7, true, 7},
      {"the ladder finished", 7, hours(24 * 400), 0, 7, false, 7},
      {"a negative count", -1, hours(24 * 400), 0, -1, false, 0},
      {"a count beyond the ladder", 99, hours(24 * 400), 0, 99, false, 7},
      {"the clock set back", 0, -hours(1), 0, 0, false, 0},
  };
  for (const LadderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from 100 coins shows that a gift is added to the balance and does not replace it.
    prefs.writeInt(SavedProgress::TotalCash, 100);
    savedLadder(c.countBefore, c.sinceLastGift);
    const std::string savedBefore = prefs.readText(SavedProgress::sysString);
    startAndWait();
    EXPECT_EQ(cash() - 100, c.coinsAdded);
    EXPECT_EQ(count(), c.countAfter);
    EXPECT_EQ(panel->activeSelf(), c.panelShown);
    EXPECT_EQ(iconsShown(), c.iconsShown);
    // A gift moves the saved moment to now; no gift leaves it alone.
    if (c.coinsAdded > 0)
      EXPECT_EQ(prefs.readText(SavedProgress::sysString),
                TickStamp::encode(std::chrono::time_point_cast<DeviceClock::Ticks>(now)));
    else
      EXPECT_EQ(prefs.readText(SavedProgress::sysString), savedBefore);
    // The old scene must go before the next case, or its component would still be running beside
    // the new one.
    panel->root()->destroy();
    frames(1);
  }
}

TEST_F(TimedReward, TheNextGiftCountsFromTheLastGiftNotFromMidnight) {
  savedLadder(1, hours(24));
  startAndWait();
  ASSERT_EQ(count(), 2);
  panel->root()->destroy();
  // 47 hours later the third gift, due after two days, is not yet due; 48 hours later it is.
  now += hours(47);
  startAndWait();
  EXPECT_EQ(count(), 2);
  panel->root()->destroy();
  now += hours(1);
  startAndWait();
  EXPECT_EQ(count(), 3);
}

TEST_F(TimedReward, StayingInTheSceneDoesNotMakeAGiftDue) {
  savedLadder(1, hours(23));
  startAndWait();
  // Now 25 hours have passed since the last gift, but the check is made at the start of the scene,
  // when it was 23.
  now += hours(2);
  runFor(5);
  EXPECT_EQ(count(), 1);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(TimedReward, AnUnreadableSavedMomentEndsStartUpWithOneErrorAndNoGift) {
  // Among these are plain words, a number followed by a letter, and a number with too many digits
  // for 64 bits.
  for (const char* saved : {"yesterday", "", "-12x", "99999999999999999999999"}) {
    SCOPED_TRACE(saved);
    prefs.writeInt(SavedProgress::oneTimeTime, 1);
    prefs.writeInt(SavedProgress::totalRewardGet, 0);
    prefs.writeText(SavedProgress::sysString, saved);
    // Reading the log here clears it, so the error counts below belong to this pass only.
    logLines();
    TimeRewardTest& reward = startScene();
    runFor(3);
    EXPECT_EQ(countLog(LogLevel::Error), 1);
    EXPECT_EQ(countLog(LogLevel::Error, "sysString"), 1);
    // The failed read must also leave no delayed gift behind, or coins would be paid after the
    // error.
    EXPECT_FALSE(reward.isScheduled("unlockReward"));
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(cash(), 0);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(iconsShown(), 0);
    panel->root()->destroy();
    frames(1);
  }
}

TEST_F(TimedReward, CloseRewardHidesThePanelAndTheLastWokenIsTheInstance) {
  startAndWait();
  TimeRewardTest& second = startScene();
  EXPECT_EQ(TimeRewardTest::instance.get(), &second);
  runFor(2.1);
  // The first scene already took the gift for a count of 0, so the second finds none due and its
  // panel stays hidden. It is opened by hand to give closeReward something to close.
  second.rewardPanel->setActive(true);
  second.closeReward();
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace outpost
