/*
 * Exercises a host that records requests and plays the platform's part by answering videos and
 * purchases after set delays. Requests enter through call(), answers come back to the journal on
 * the "Sdk" object, and toasts and banner state are read from the host itself. Delays run on real
 * time, and both answers and UI tasks need frames to pass before they show.
 */
#include "platform/host/SimulatedHost.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "host/AnswerJournal.h"
#include "platform/host/NoHost.h"
#include "platform/host/SimulatedHostSystem.h"
#include "support/EngineFixture.h"

namespace outpost {

using testing::AnswerJournal;

namespace {

class SimulatedHostTest : public testing::EngineFixture {
 protected:
  SimulatedHostTest() { sdk = world.createObject("Sdk").addComponent<AnswerJournal>(); }
  std::shared_ptr<SimulatedHost> install(SimulatedHost::Settings settings) {
    return SimulatedHostSystem::install(world, settings);
  }
  AnswerJournal* sdk;
};

TEST_F(SimulatedHostTest, RecordsEveryRequestInOrderUntilCleared) {
  auto host = install({});
  host->call("initSdk", {});
  host->call("submitScoreToRank", {1, 250});
  host->call("showToastMsg", {std::string("say \"hi\"\n")});
  auto requests = host->requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests.at(1), (HostRequest{"submitScoreToRank", {1, 250}}));
  EXPECT_EQ(requests.at(0).text(), "initSdk()");
  EXPECT_EQ(requests.at(1).text(), "submitScoreToRank(1, 250)");
  // The text form escapes quotes and line breaks, so a request always prints on one line and
  // strings can be told from numbers.
  EXPECT_EQ(requests.at(2).text(), "showToastMsg(\"say \\\"hi\\\"\\n\")");
  host->clearRequests();
  EXPECT_TRUE(host->requests().empty());
}

TEST_F(SimulatedHostTest, AnswersAVideoAndAPurchaseAfterTheirDelaysInRealTime) {
  SimulatedHost::Settings settings;
  settings.videoDelay = 1.0;
  settings.payDelay = 0.5;
  auto host = install(settings);
  host->call("showRewardVideo", {});
  host->call("payGoods", {3});
  // The game stops its clock while it waits for a revive video; the host does not.
  world.setTimeScale(0);
  // The looks fall at 0.45, 0.55, 0.95 and 1.05 seconds, just before and just after each delay.
  // The purchase, asked for second, is answered first because its delay is shorter.
  runFor(0.45);
  EXPECT_TRUE(sdk->answers.empty());
  runFor(0.1);
  EXPECT_EQ(sdk->answers, std::vector<std::string>{"pay 3"});
  runFor(0.4);
  EXPECT_EQ(sdk->answers, std::vector<std::string>{"pay 3"});
  runFor(0.1);
  EXPECT_EQ(sdk->answers, (std::vector<std::string>{"pay 3", "video"}));
}

TEST_F(SimulatedHostTest, AnImmediateAnswerArrivesOnTheNextFrame) {
  SimulatedHost::Settings settings;
  settings.videoDelay = 0;
  auto host = install(settings);
  host->call("showRewardVideo", {});
  EXPECT_TRUE(sdk->answers.empty());
  // A delay of 0 still takes two frames: the answer is posted as the first ends and delivered in
  // the second, never inside call().
  frames(1);  // posted after this frame
  EXPECT_TRUE(sdk->answers.empty());
  frames(1);
  EXPECT_EQ(sdk->answers, std::vector<std::string>{"video"});
}

TEST_F(SimulatedHostTest, SettingsCanHoldBackAnswers) {
  struct Case {
    const char* name;
    SimulatedHost::Settings settings;
    std::vector<std::string> answers;
  };
  SimulatedHost::Settings manual, noPayments, noVideos;
  manual.manual = true;
  noPayments.answerPayments = false;
  noVideos.answerVideos = false;
  const Case cases[] = {
      {"automatic", {}, {"pay 7", "video"}},
      {"manual", manual, {}},
      {"payments fail", noPayments, {"video"}},
      {"videos skipped", noVideos, {"pay 7"}},
  };
  // Each row installs a fresh host, so its request count starts at 0, but the journal is shared
  // and has to be cleared by hand.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sdk->answers.clear();
    auto host = install(c.settings);
    host->call("payGoods", {7});
    host->call("showRewardVideo", {});
    runFor(5);
    EXPECT_EQ(sdk->answers, c.answers);
    // Holding back an answer does not stop the request from being recorded.
    EXPECT_EQ(host->requests().size(), 2u);
  }
}

TEST_F(SimulatedHostTest, SwitchingToManualHoldsBackAnswersOnTheirWay) {
  auto host = install({});
  host->call("showRewardVideo", {});
  // Starts from the host's present settings so that only the manual flag changes. The video was
  // requested before the switch, so its answer is already pending.
  SimulatedHost::Settings manual = host->settings();
  manual.manual = true;
  host->setSettings(manual);
  runFor(5);
  EXPECT_TRUE(sdk->answers.empty());
}

TEST_F(SimulatedHostTest, KeepsEachToastWithItsOwnTextAndTime) {
  auto host = install({});
  // Moves the clock off 0, so that the time recorded for the first toast can be told from an unset
  // one.
  runFor(1);
  host->call("showToastMsg", {std::string("您的金币不足")});
  // Several toasts posted before the UI thread runs keep their own texts.
  for (const char* text : {"first", "second"}) {
    // Each task owns its string and shares the host, so neither depends on this loop's variables
    // when it runs later.
    std::string copy = text;
    host->runOnUiThread([host, copy] { host->showToast(copy); });
  }
  // The toast made through call() is recorded at once; the two posted ones wait for the frame.
  EXPECT_EQ(host->toasts().size(), 1u);
  frames(1);
  auto toasts = host->toasts();
  ASSERT_EQ(toasts.size(), 3u);
  EXPECT_EQ(toasts.at(0).text, "您的金币不足");
  EXPECT_EQ(toasts.at(1).text, "first");
  EXPECT_EQ(toasts.at(2).text, "second");
  EXPECT_NEAR(toasts.at(0).shownAt, 1.0, 1e-6);
  // They take turns on screen, in order; the history keeps them all.
  for (const char* text : {"您的金币不足", "first", "second"}) {
    ASSERT_EQ(host->visibleToasts().size(), 1u);
    EXPECT_EQ(host->visibleToasts().at(0).text, text);
    runFor(ToastQueue::kSlotSeconds);
  }
  EXPECT_TRUE(host->visibleToasts().empty());
  EXPECT_EQ(host->toasts().size(), 3u);
}

TEST_F(SimulatedHostTest, AFailingUiTaskIsLoggedAndTheRestStillRun) {
  auto host = install({});
  host->runOnUiThread([] { throw std::runtime_error("toast failed"); });
  host->runOnUiThread([host] { host->showToast("after"); });
  frames(1);
  EXPECT_EQ(countLog(LogLevel::Error, "toast failed"), 1);
  EXPECT_EQ(host->toasts().size(), 1u);
}

TEST_F(SimulatedHostTest, KeepsTheBannerStateItWasAskedFor) {
  auto host = install({});
  host->call("showBanner", {});
  host->call("setBannerAlignType", {4});
  EXPECT_TRUE(host->bannerShown());
  EXPECT_EQ(host->bannerAlignType(), 4);
  host->call("hideBanner", {});
  EXPECT_FALSE(host->bannerShown());
}

TEST_F(SimulatedHostTest, RequestsFromSeveralThreadsAreAllRecorded) {
  auto host = install({});
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([host, t] {
      for (int i = 0; i < 250; ++i) host->call("submitScoreToRank", {t, i});
    });
  // Frames run on this thread while the others are still recording, so the host's own frame work
  // overlaps with call().
  for (int i = 0; i < 20; ++i) frames(1);
  for (auto& th : threads) th.join();
  // Four threads make 250 calls each; a lost update would leave fewer than 1000. The joins above
  // make the count final.
  EXPECT_EQ(host->requests().size(), 1000u);
}

TEST_F(SimulatedHostTest, OnlyAPresentHostIsTheCurrentActivity) {
  EXPECT_EQ(HostActivity::current(world), nullptr);
  // NoHost can be installed, yet current() reports it as no host at all, so callers need only one
  // null check.
  HostActivity::install(world, std::make_shared<NoHost>());
  EXPECT_EQ(HostActivity::current(world), nullptr);
  auto host = install({});
  EXPECT_EQ(HostActivity::current(world).get(), host.get());
}

TEST_F(SimulatedHostTest, AReplacedHostStopsAnswering) {
  auto old = install({});
  old->call("showRewardVideo", {});
  HostActivity::install(world, std::make_shared<NoHost>());
  // Drops the test's own reference, so the pending video must neither be answered nor touch a host
  // that is gone.
  old.reset();
  runFor(5);
  EXPECT_TRUE(sdk->answers.empty());
}

}  // namespace
}  // namespace outpost
