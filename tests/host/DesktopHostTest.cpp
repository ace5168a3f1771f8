/*
 * Drives a desktop host through the world's frame loop and checks what reaches the game. Requests
 * go in through call(), and their results are read elsewhere: answers in a journal component on
 * the "Sdk" object, toasts in the host's queue, messages in the log. Nothing posted for the UI
 * thread runs until a frame ends, so a test must step frames before it looks for such work.
 */
#include "platform/host/DesktopHost.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "host/AnswerJournal.h"
#include "platform/host/DesktopHostSystem.h"
#include "platform/host/HostRequest.h"
#include "support/EngineFixture.h"

namespace outpost {
namespace {

using testing::AnswerJournal;

class DesktopHostTest : public testing::EngineFixture {
 protected:
  DesktopHostTest() {
    sdk = world.createObject("Sdk").addComponent<AnswerJournal>();
    host = DesktopHostSystem::install(world);
  }
  // The toast the game would draw now, or "-".
  std::string toastOnScreen() {
    // Asks with real time, the clock that keeps running when a test sets the time scale to 0.
    auto toast = host->drawnToasts()->shown(world.time().realTime);
    return toast ? toast->text : "-";
  }

  AnswerJournal* sdk;
  std::shared_ptr<DesktopHost> host;
};

TEST_F(DesktopHostTest, ARewardedVideoIsGrantedThroughSdkAtTheStartOfTheNextFrame) {
  // Game time stands still while the revive offer waits for its video.
  world.setTimeScale(0);
  host->call("showRewardVideo", {});
  int arrivedInFrame = 0;
  // Ten frames bound the wait. If no answer comes, arrivedInFrame stays 0 and the check below
  // fails instead of the loop hanging.
  for (int frame = 1; frame <= 10 && sdk->answers.empty(); ++frame) {
    frames(1);
    if (!sdk->answers.empty()) arrivedInFrame = frame;
  }
  EXPECT_EQ(arrivedInFrame, 2) << "posted as the first frame ends, delivered as the next starts";
  frames(10);
  EXPECT_EQ(sdk->answers, std::vector<std::string>{"video"}) << "one video, one answer";
}

TEST_F(DesktopHostTest, APaymentIsNeverConfirmedAndAToastSaysItIsNotAvailable) {
  host->call("payGoods", {3});
  host->call("payGoods", {});  // even a call without its goods id is refused, not confirmed
  runFor(10);
  EXPECT_TRUE(sdk->answers.empty());
  const auto toasts = host->drawnToasts()->all();
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(toasts.back().text, DesktopHost::kNotAvailable);
  // The second call has no id to report, so one line at most can name goods 3.
  EXPECT_EQ(countLog(LogLevel::Info, "payment refused, goods 3"), 1);
}

TEST_F(DesktopHostTest, RequestsForServicesItDoesNotHaveAreAcceptedAndDoNothing) {
  const HostRequest requests[] = {
      {"initSdk", {}},
      {"showInterstitial", {0}},
      {"showBanner", {}},
      {"hideBanner", {}},
      {"setBannerAlignType", {3}},
      {"openRank", {}},
      {"openMoreGames", {}},
      {"submitScoreToRank", {1, 250}},
      {"openReteGame", {}},
      {"showToastMsg", {7}},  // a toast without its text
      {"noSuchMethod", {std::string("x")}},
  };
  for (const HostRequest& r : requests) host->call(r.method, r.args);
  runFor(5);
  EXPECT_TRUE(sdk->answers.empty());
  EXPECT_TRUE(host->drawnToasts()->all().empty());
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

TEST_F(DesktopHostTest, ToastsTakeTurnsInOrderAndFadeInRealTimeWhileTheGameIsPaused) {
  world.setTimeScale(0);
  host->call("showToastMsg", {std::string("first")});
  // This toast is requested second but queued last: the task waits for the frame to end, while the
  // direct call below queues "third" at once.
  host->runOnUiThread([h = host] { h->showToast("second"); });
  host->showToast("third");
  frames(1);
  const double gameTime = world.time().now;
  std::vector<std::string> seen;
  // Each look falls at the same point of a slot, one slot after the last, so three looks see three
  // different toasts.
  for (int i = 0; i < 3; ++i) {
    seen.push_back(toastOnScreen());
    runFor(ToastQueue::kSlotSeconds);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "third", "second"}))
      << "the UI thread's toast comes after the frame, behind the one shown directly";
  EXPECT_EQ(toastOnScreen(), "-");
  EXPECT_EQ(world.time().now, gameTime);
}

TEST_F(DesktopHostTest, UiThreadWorkRunsOnceOnTheGameThreadAfterTheFrame) {
  int runs = 0;
  std::thread::id ranOn;
  // Joining at once puts this task first in the queue and lets this thread read the captured
  // variables without a race.
  std::thread([&] {
    host->runOnUiThread([&] {
      ++runs;
      ranOn = std::this_thread::get_id();
    });
  }).join();
  // The throwing task sits between two counting ones, so the count reaches 2 only if its exception
  // is contained.
  host->runOnUiThread([] { throw std::runtime_error("toast failed"); });
  host->runOnUiThread([&] { ++runs; });
  EXPECT_EQ(runs, 0);
  frames(1);
  EXPECT_EQ(runs, 2) << "a task that throws does not stop the others";
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_EQ(countLog(LogLevel::Error, "toast failed"), 1);
  // A task left in the queue after running would raise the count again here.
  frames(3);
  EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace outpost
