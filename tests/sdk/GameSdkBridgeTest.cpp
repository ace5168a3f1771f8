/*
 * Tests the bridge between the game and its host platform in both directions. Requests go out as a
 * log line and, where there is one, a host method call; answers come back as messages posted by
 * name to the "Sdk" object and run the call-back stored with the request. The tests also cover how
 * the single instance is created and replaced, when the SDK is initialised, how goods ids are
 * parsed and which screens count as tablets. Most of them compare the log exactly, so wording and
 * order are part of what is checked.
 */
#include "sdk/GameSdkBridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/SceneSource.h"
#include "platform/host/HostRequest.h"
#include "platform/host/NoHost.h"
#include "platform/host/SimulatedHostSystem.h"
#include "support/EngineFixture.h"

namespace outpost {
namespace {

using Align = GameSdkBridge::BannerAlignType;

// Writes each host call into the log, so one journal shows log lines and calls in their order.
class JournalHost : public HostActivity {
 public:
  bool present() const override { return true; }
  // The "host " prefix tells a call apart from the bridge's own lines in the shared journal.
  void call(const std::string& method, const std::vector<HostArg>& args) override {
    log::info("host " + HostRequest{method, args}.text());
  }
  // The work handed over is dropped, so nothing that a request sends to the UI thread runs under
  // this host.
  void runOnUiThread(std::function<void()>) override {}
  void showToast(const std::string&) override {}
};

// Scenes with nothing in them, so that loads can be made.
class EmptyScenes : public SceneSource {
 public:
  // Returns something other than null, although there is nothing to prepare, so that it can stand
  // for a finished preparation.
  std::shared_ptr<const void> prepare(int) override { return std::make_shared<int>(0); }
  void build(const std::shared_ptr<const void>&, World&, Scene&) override {}
};

class SdkBridge : public testing::EngineFixture {
 protected:
  // The host is installed before the first call of Instance(), so that the bridge finds it when it
  // is created.
  GameSdkBridge& bridgeWith(std::shared_ptr<HostActivity> host) {
    HostActivity::install(world, std::move(host));
    return GameSdkBridge::Instance();
  }
  // The log since the last call, errors included, without level.
  std::vector<std::string> journal() {
    // Reading the log also empties it. That is why tests call logLines() on its own to discard
    // earlier lines before the step they want to check.
    std::vector<std::string> out;
    for (const LogLine& l : logLines()) out.push_back(l.text);
    return out;
  }
  Value field(GameSdkBridge& bridge, const std::string& name) {
    // A misspelt name fails with a clear message instead of a null pointer.
    const FieldInfo* f = bridge.typeInfo().field(name);
    if (!f) throw std::runtime_error("no field " + name);
    return f->get(&bridge);
  }
  // Looks only at the root objects of the persistent and the active scene, the two places where a
  // bridge object could be left over.
  int objectsNamed(const std::string& name) {
    int n = 0;
    for (Scene* s : {&world.persistentScene(), &world.activeScene()})
      for (const auto& root : s->roots())
        if (root->name() == name) ++n;
    return n;
  }
};

// ---------------------------------------------------------------- requests

struct RequestCase {
  const char* name;
  std::function<void(GameSdkBridge&)> request;
  std::vector<std::string> journal;  // log lines and host calls, in order
};

// Each row runs against a bridge of its own. Several requests, such as setBannerFull or
// openPrivacyUrl, write only their log line and make no host call, and deviceIsIpad does neither.
TEST_F(SdkBridge, EachRequestLogsItsLineAndCallsItsHostMethodInOrder) {
  const std::vector<RequestCase> cases = {
      {"initGameSdk", [](GameSdkBridge& b) { b.initGameSdk(); }, {"host initSdk()", "initGameSdk"}},
      {"payGoods",
       [](GameSdkBridge& b) { b.payGoods(3, [](int) {}); },
       {"购买物品:3=========", "host payGoods(3)"}},
      {"restoreGoods",
       [](GameSdkBridge& b) {
         // The ids in the list are restored at once and without the host, one line each, so no
         // "host" line is expected.
         b.restoreGoods([](int) {}, {2, 7});
       },
       {"恢复内购", "恢复内购成功!!!!! == 2", "恢复内购成功!!!!! == 7"}},
      {"showVideoAds",
       [](GameSdkBridge& b) { b.showVideoAds("free", [] {}); },
       {"观看视频插页广告free", "host showRewardVideo()"}},
      {"showInterstitial",
       [](GameSdkBridge& b) { b.showInterstitial(0); },
       {"显示插页广告", "host showInterstitial(0)"}},
      {"showBanner", [](GameSdkBridge& b) { b.showBanner(); }, {"showBanner", "host showBanner()"}},
      {"hideBanner", [](GameSdkBridge& b) { b.hideBanner(); }, {"hideBanner", "host hideBanner()"}},
      {"setBannerAlignType",
       [](GameSdkBridge& b) { b.setBannerAlignType(Align::bannerAlignTopLeft); },
       {"host setBannerAlignType(4)"}},
      {"setBannerFull true", [](GameSdkBridge& b) { b.setBannerFull(true); }, {"设置横幅全屏"}},
      {"setBannerFull false", [](GameSdkBridge& b) { b.setBannerFull(false); }, {"取消横幅全屏"}},
      {"openRank", [](GameSdkBridge& b) { b.openRank(); }, {"游戏排行榜", "host openRank()"}},
      {"submitScoreToRank",
       [](GameSdkBridge& b) { b.submitScoreToRank(1, 250); },
       {"提交数据到游戏排行榜 分数:250", "host submitScoreToRank(1, 250)"}},
      {"openMoreGames",
       [](GameSdkBridge& b) { b.openMoreGames(); },
       {"更多游戏", "host openMoreGames()"}},
      {"openReteGame",
       [](GameSdkBridge& b) { b.openReteGame(); },
       {"游戏评价", "host openReteGame()"}},
      {"openPrivacyUrl", [](GameSdkBridge& b) { b.openPrivacyUrl(); }, {"打开隐私政策"}},
      {"openShareGame", [](GameSdkBridge& b) { b.openShareGame(); }, {"打开分享游戏"}},
      {"openGameMenu", [](GameSdkBridge& b) { b.openGameMenu(); }, {"打开游戏菜单"}},
      {"showGameMessage",
       [](GameSdkBridge& b) { b.showGameMessage("您的金币不足"); },
       {"提示信息:您的金币不足", "host showToastMsg(\"您的金币不足\")"}},
      {"showGameAlert", [](GameSdkBridge& b) { b.showGameAlert("not logged"); }, {"弹窗提示信息"}},
      {"deviceIsIpad", [](GameSdkBridge& b) { (void)b.deviceIsIpad(); }, {}},
  };
  HostActivity::install(world, std::make_shared<JournalHost>());
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameSdkBridge& bridge = GameSdkBridge::Instance();
    // Discards anything logged while the bridge was created, so that only the request's own lines
    // are compared.
    logLines();
    c.request(bridge);
    EXPECT_EQ(journal(), c.journal);
    // A fresh bridge for the next case, so that initGameSdk is always its first call.
    bridge.object().destroy();
    frames(1);
  }
}

TEST_F(SdkBridge, WithoutAHostEveryRequestOnlyLogs) {
  // The pass without a host has to come first, because the NoHost installed in the second pass
  // stays in place.
  for (bool emptyHandle : {false, true}) {
    SCOPED_TRACE(emptyHandle ? "empty handle" : "no host at all");
    if (emptyHandle) HostActivity::install(world, std::make_shared<NoHost>());
    GameSdkBridge& bridge = GameSdkBridge::Instance();
    EXPECT_FALSE(field(bridge, "m_androidObj").asBool());
    bool watched = false;
    bridge.initGameSdk();
    bridge.payGoods(3, [](int) {});
    bridge.showVideoAds("free", [&] { watched = true; });
    bridge.submitScoreToRank(1, 250);
    EXPECT_EQ(journal(), (std::vector<std::string>{"initGameSdk",
                                                   "购买物品:3=========", "观看视频插页广告free",
                                                   "提交数据到游戏排行榜 分数:250"}));
    // Ten frames give a stray answer time to arrive. Without a host the reward must not be handed
    // out, so the call-back never runs.
    frames(10);
    EXPECT_FALSE(watched);
    bridge.object().destroy();
    frames(1);
  }
}

// Called by name, the method receives a plain number that the enum cannot limit. 5 is the highest
// value accepted; 6 and -1, just outside on either side, each give an error line and no host call.
TEST_F(SdkBridge, BannerAlignmentByNumberIsCheckedBeforeItReachesTheHost) {
  GameSdkBridge& bridge = bridgeWith(std::make_shared<JournalHost>());
  logLines();
  bridge.call("setBannerAlignType", Value(5));
  bridge.call("setBannerAlignType", Value(6));
  bridge.call("setBannerAlignType", Value(-1));
  auto lines = logLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines.at(0).text, "host setBannerAlignType(5)");
  EXPECT_EQ(lines.at(1).level, LogLevel::Error);
  EXPECT_NE(lines.at(1).text.find("no banner alignment 6"), std::string::npos);
  EXPECT_EQ(lines.at(2).level, LogLevel::Error);
  EXPECT_NE(lines.at(2).text.find("no banner alignment -1"), std::string::npos);
}

// ---------------------------------------------------------------- access and start-up

TEST_F(SdkBridge, InstanceCreatesOneSurvivingSdkObjectAndRecreatesItOnceDestroyed) {
  // loadScene() needs a source to build scene 1 from, and an empty scene is enough to show that
  // the bridge outlives the change.
  world.setSceneSource(std::make_shared<EmptyScenes>());
  GameSdkBridge& first = GameSdkBridge::Instance();
  EXPECT_EQ(&GameSdkBridge::Instance(), &first);
  EXPECT_EQ(objectsNamed("Sdk"), 1);
  EXPECT_EQ(&first.object().scene(), &world.persistentScene());

  world.loadScene(1);
  frames(1);
  ASSERT_EQ(world.activeSceneIndex(), 1);
  EXPECT_EQ(&GameSdkBridge::Instance(), &first);

  // Turns empty once the component is gone. After the next frame this is the only way to ask about
  // the first bridge, since the plain reference `first` is no longer valid by then.
  Ref<GameSdkBridge> old(&first);
  first.object().destroy();
  // Still there until the frame ends, but no longer handed out.
  GameSdkBridge& second = GameSdkBridge::Instance();
  EXPECT_NE(&second, &first);
  frames(1);
  EXPECT_FALSE(old);
  EXPECT_EQ(&GameSdkBridge::Instance(), &second);
  // Counts one and not two: the replacement is there and the destroyed object has left.
  EXPECT_EQ(objectsNamed("Sdk"), 1);
}

TEST_F(SdkBridge, TheBridgeThatWokeLastIsTheRegisteredOne) {
  GameSdkBridge& first = GameSdkBridge::Instance();
  // Adding the component is enough to take over the registration, although the first bridge is
  // still alive.
  auto* second = world.createObject("Another").addComponent<GameSdkBridge>();
  EXPECT_EQ(&GameSdkBridge::Instance(), second);
  EXPECT_NE(&first, second);
  // The static reads the same through any bridge.
  Value registered = field(first, "_instance");
  ASSERT_TRUE(registered.is<Ref<Component>>());
  EXPECT_EQ(std::get<Ref<Component>>(registered.v).get(), second);
}

TEST_F(SdkBridge, InitSdkGoesOutOnceWhicheverPathComesFirst) {
  GameSdkBridge& bridge = bridgeWith(std::make_shared<JournalHost>());
  bridge.initGameSdk();
  bridge.initGameSdk();
  // Six seconds go past the point at which the bridge would initialise by itself, which shows that
  // the earlier call has cancelled or satisfied that step too.
  runFor(6);
  EXPECT_EQ(journal(), (std::vector<std::string>{"host initSdk()", "initGameSdk"}));
  EXPECT_TRUE(field(bridge, "_isInitSdk").asBool());
}

TEST_F(SdkBridge, InitSdkGoesOutAfterFiveSecondsOfGameTimeOnItsOwn) {
  bridgeWith(std::make_shared<JournalHost>());
  // Ten seconds with game time stopped must not count towards the five. After that 4.9 seconds are
  // still too few, and another 0.2 bring the total to 5.1.
  world.setTimeScale(0);
  runFor(10);
  EXPECT_TRUE(journal().empty());
  world.setTimeScale(1);
  runFor(4.9);
  EXPECT_TRUE(journal().empty());
  runFor(0.2);
  EXPECT_EQ(journal(), (std::vector<std::string>{"host initSdk()", "initGameSdk"}));
}

TEST_F(SdkBridge, RegistersTheFieldsScenesAndTheConsoleKnow) {
  GameSdkBridge& bridge = GameSdkBridge::Instance();
  std::vector<std::string> names;
  for (const FieldInfo& f : bridge.typeInfo().fields) names.push_back(f.name);
  // Compared as a whole list, so adding, renaming or reordering a field shows up here.
  EXPECT_EQ(names,
            (std::vector<std::string>{"_videoCallback", "_payCallback", "_restoreCallback",
                                      "_pTimeScale", "_isInitSdk", "m_androidObj", "_instance"}));
  EXPECT_TRUE(bridge.typeInfo().field("_instance")->isStatic);
  EXPECT_FLOAT_EQ(float(field(bridge, "_pTimeScale").asFloat()), 1.0f);
  EXPECT_FALSE(field(bridge, "_isInitSdk").asBool());
}

// ---------------------------------------------------------------- answers

TEST_F(SdkBridge, EachAnswerMessageLogsItsLineOnTheNextFrame) {
  struct Answer {
    const char* message;
    const char* text;
    const char* line;
  };
  const Answer answers[] = {
      {"SdkCallPauseGame", "", "SDK 调用暂停游戏!!!!!"},
      {"SdkCallResumeGame", "ignored", "SDK 调用继续游戏!!!!!"},
      {"SdkCallVideoSuccess", "", "观看成功!!!!!"},
      {"SdkCallPaySuccess", "5", "内购成功!!!!!"},
      {"SdkCallRestoreSuccess", "8", "恢复内购成功!!!!! == 8"},
      {"SdkCallShareSuccess", "", "分享成功!!!!!"},
      {"SdkCallShareFail", "", "分享失败!!!!!"},
  };
  // The object must exist before anything is posted, because messages are addressed to it by the
  // name "Sdk".
  GameSdkBridge::Instance();
  for (const Answer& a : answers) {
    SCOPED_TRACE(a.message);
    logLines();
    world.post("Sdk", a.message, a.text);
    // Posting only queues the message; the handler runs in the next frame.
    EXPECT_TRUE(journal().empty());
    frames(1);
    EXPECT_EQ(journal(), std::vector<std::string>{a.line});
  }
}

TEST_F(SdkBridge, AWatchedVideoRunsItsCallBackOnceWhenTheAnswerArrives) {
  GameSdkBridge& bridge = GameSdkBridge::Instance();
  int watched = 0;
  bridge.showVideoAds("free", [&] { ++watched; });
  frames(3);
  EXPECT_EQ(watched, 0);
  // Read as a truth value, the field tells whether a call-back is waiting. It is set by the
  // request and cleared when the answer arrives.
  EXPECT_TRUE(field(bridge, "_videoCallback").asBool());
  world.post("Sdk", "SdkCallVideoSuccess", "");
  frames(1);
  EXPECT_EQ(watched, 1);
  EXPECT_FALSE(field(bridge, "_videoCallback").asBool());
  logLines();
  // A second answer to the same request finds no call-back any more and only writes its line, so
  // one video cannot pay out twice.
  world.post("Sdk", "SdkCallVideoSuccess", "");
  frames(1);
  EXPECT_EQ(watched, 1);
  EXPECT_EQ(journal(), std::vector<std::string>{"观看成功!!!!!"});
}

// There is one slot per kind of request, not a queue. "B" takes the place of "A", and the second
// round of answers finds both slots empty.
TEST_F(SdkBridge, ALaterRequestReplacesTheCallBackOfAnUnansweredOne) {
  GameSdkBridge& bridge = GameSdkBridge::Instance();
  std::vector<std::string> ran;
  bridge.showVideoAds("free", [&] { ran.push_back("A"); });
  bridge.showVideoAds("free", [&] { ran.push_back("B"); });
  bridge.payGoods(1, [&](int id) { ran.push_back("pay A " + std::to_string(id)); });
  bridge.payGoods(2, [&](int id) { ran.push_back("pay B " + std::to_string(id)); });
  bridge.VideoSuccess();
  bridge.PaySuccess("2");
  bridge.VideoSuccess();
  bridge.PaySuccess("2");
  EXPECT_EQ(ran, (std::vector<std::string>{"B", "pay B 2"}));
}

TEST_F(SdkBridge, APurchaseCreditsTheGoodsIdTheHostReports) {
  GameSdkBridge& bridge = GameSdkBridge::Instance();
  std::vector<int> paid;
  // Asked for 3, answered with 5: the call-back receives the number from the answer, not the one
  // from the request.
  bridge.payGoods(3, [&](int id) { paid.push_back(id); });
  world.post("Sdk", "SdkCallPaySuccess", "5");
  frames(1);
  EXPECT_EQ(paid, std::vector<int>{5});
  EXPECT_FALSE(field(bridge, "_payCallback").asBool());
}

TEST_F(SdkBridge, RestoredPurchasesAllReachTheSameCallBackWhichStays) {
  GameSdkBridge& bridge = GameSdkBridge::Instance();
  std::vector<int> restored;
  // The list runs through the call-back immediately. Unlike a purchase, a restore keeps its
  // call-back afterwards, since several answers may follow, and 9 arrives through it later.
  bridge.restoreGoods([&](int id) { restored.push_back(id); }, {2, 7});
  EXPECT_EQ(restored, (std::vector<int>{2, 7}));
  world.post("Sdk", "SdkCallRestoreSuccess", "9");
  frames(1);
  EXPECT_EQ(restored, (std::vector<int>{2, 7, 9}));
  EXPECT_TRUE(field(bridge, "_restoreCallback").asBool());
}

TEST_F(SdkBridge, ACallBackThatRequestsAgainKeepsItsNewCallBack) {
  GameSdkBridge& bridge = GameSdkBridge::Instance();
  int second = 0;
  // The slot must be emptied before the call-back runs. Clearing it afterwards would wipe out the
  // new request made inside, and the second answer would then leave `second` at 0.
  bridge.showVideoAds("free", [&] { bridge.showVideoAds("free", [&] { ++second; }); });
  bridge.VideoSuccess();
  EXPECT_EQ(second, 0);
  bridge.VideoSuccess();
  EXPECT_EQ(second, 1);

  std::vector<int> paid;
  bridge.payGoods(1, [&](int id) {
    paid.push_back(id);
    bridge.payGoods(2, [&](int again) { paid.push_back(again); });
  });
  bridge.PaySuccess("1");
  bridge.PaySuccess("2");
  EXPECT_EQ(paid, (std::vector<int>{1, 2}));
}

TEST_F(SdkBridge, ACallBackThatFailsIsNotPaidOutTwice) {
  GameSdkBridge& bridge = GameSdkBridge::Instance();
  int runs = 0;
  bridge.showVideoAds("free", [&] {
    ++runs;
    throw std::runtime_error("reward failed");
  });
  // Both answers are delivered in the same frame. The first uses up the call-back even though it
  // throws, so the second finds nothing to run, and the exception ends up as a single error line.
  world.post("Sdk", "SdkCallVideoSuccess", "");
  world.post("Sdk", "SdkCallVideoSuccess", "");
  frames(1);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(countLog(LogLevel::Error, "reward failed"), 1);
}

// The text is parsed only when a call-back is waiting for it, which is why "not a number" and "x"
// cause no error here.
TEST_F(SdkBridge, AnAnswerWithNoStoredCallBackOnlyLogs) {
  GameSdkBridge::Instance();
  world.post("Sdk", "SdkCallPaySuccess", "not a number");
  world.post("Sdk", "SdkCallRestoreSuccess", "x");
  frames(1);
  EXPECT_EQ(journal(), (std::vector<std::string>{"内购成功!!!!!", "恢复内购成功!!!!! == x"}));
}

TEST_F(SdkBridge, AGoodsIdThatIsNotANumberEndsTheHandlerWithOneErrorLine) {
  // The rows cover empty and blank text, trailing characters, doubled signs, other notations, a
  // full-width digit and numbers too large for an int; 2147483648 is just one above the largest.
  const char* bad[] = {"",
                       "abc",
                       "12x",
                       "1.5",
                       "0x10",
                       "+-3",
                       "--3",
                       "-",
                       " ",
                       "2147483648",
                       "99999999999999999999",
                       "７"};
  GameSdkBridge& bridge = GameSdkBridge::Instance();
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    std::vector<int> paid, restored;
    bridge.payGoods(1, [&](int id) { paid.push_back(id); });
    // The empty list keeps the call-back from running at once, so anything in `restored` could
    // only come from the posted text.
    bridge.restoreGoods([&](int id) { restored.push_back(id); }, {});
    logLines();
    world.post("Sdk", "SdkCallPaySuccess", text);
    world.post("Sdk", "SdkCallRestoreSuccess", text);
    frames(1);
    auto lines = logLines();
    int errors = 0;
    for (const LogLine& l : lines)
      if (l.level == LogLevel::Error) ++errors;
    EXPECT_EQ(errors, 2);  // one per handler
    EXPECT_TRUE(paid.empty());
    EXPECT_TRUE(restored.empty());
    // The purchase stays open for a well-formed answer.
    bridge.PaySuccess("4");
    // A refused id leaves the stored call-back in place, so the number has to be parsed before the
    // slot is cleared.
    EXPECT_EQ(paid, std::vector<int>{4});
  }
}

TEST_F(SdkBridge, GoodsIdsAreReadAsDecimalIntegers) {
  // White space around the number and a leading sign are accepted, and "007" is read as 7, not as
  // octal. The smallest int is written as a subtraction because the literal 2147483648 does not
  // fit an int.
  const std::pair<const char*, int> good[] = {{"5", 5},
                                              {" 7 ", 7},
                                              {"+7", 7},
                                              {"-2", -2},
                                              {"007", 7},
                                              {"2147483647", 2147483647},
                                              {"-2147483648", -2147483647 - 1},
                                              {"12\r\n", 12}};
  GameSdkBridge& bridge = GameSdkBridge::Instance();
  for (auto [text, expected] : good) {
    SCOPED_TRACE(text);
    // None of the expected ids is 0, so a call-back that never ran would be noticed.
    int paid = 0;
    bridge.payGoods(1, [&](int id) { paid = id; });
    bridge.PaySuccess(text);
    EXPECT_EQ(paid, expected);
  }
  EXPECT_EQ(countLog(LogLevel::Error), 0);
}

TEST_F(SdkBridge, AHostileGoodsIdStaysOnOneShortLogLine) {
  GameSdkBridge& bridge = GameSdkBridge::Instance();
  bridge.payGoods(1, [](int) {});
  logLines();
  // The text is 515 characters long and contains a line break. The error must still fit on one
  // line of fewer than 200 characters, so it cannot quote the text as it came.
  bridge.PaySuccess("1\nFAKE LOG LINE" + std::string(500, 'x'));
  auto lines = logLines();
  ASSERT_EQ(lines.size(), 2u);
  const std::string& error = lines.at(1).text;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_LT(error.size(), 200u);
}

TEST_F(SdkBridge, TheSimulatedHostAnswersThroughTheSameMessagePath) {
  SimulatedHost::Settings settings;
  settings.videoDelay = 1.0;
  settings.payDelay = 0.5;
  auto host = SimulatedHostSystem::install(world, settings);
  GameSdkBridge& bridge = GameSdkBridge::Instance();
  int watched = 0;
  std::vector<int> paid;
  // The host's delays run in real time, so the answers arrive although game time is stopped.
  world.setTimeScale(0);  // as on the revive panel
  bridge.showVideoAds("free", [&] { ++watched; });
  bridge.payGoods(2, [&](int id) { paid.push_back(id); });
  // After 0.9 seconds the purchase (0.5) has been answered and the video (1.0) has not; at 1.1
  // seconds both have.
  runFor(0.9);
  EXPECT_EQ(paid, std::vector<int>{2});
  EXPECT_EQ(watched, 0);
  runFor(0.2);
  EXPECT_EQ(watched, 1);
  // Requests are listed in the order they were made, although the purchase was answered first.
  EXPECT_EQ(host->requests(),
            (std::vector<HostRequest>{{"showRewardVideo", {}}, {"payGoods", {2}}}));
}

// ---------------------------------------------------------------- device queries

TEST_F(SdkBridge, FourByThreeScreensAreTabletsInEitherOrientation) {
  struct Screen {
    int width, height;
    bool ipad;
  };
  // The longer side divided by the shorter must lie close to 4:3, about 1.333. 1.283 is just too
  // low and 1.284 passes; 1.383 passes and 1.384 is just too high. A side of 0 has to give false
  // and not a division by zero.
  const Screen screens[] = {
      {1024, 768, true},  {768, 1024, true},   {2048, 1536, true},  {1920, 1080, false},
      {1280, 720, false}, {1000, 1000, false}, {1283, 1000, false}, {1284, 1000, true},
      {1383, 1000, true}, {1384, 1000, false}, {0, 0, false},       {1024, 0, false},
  };
  GameSdkBridge& bridge = GameSdkBridge::Instance();
  for (const Screen& s : screens) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    // The size is changed under the same bridge, so the answer has to be worked out afresh on each
    // call.
    world.services().screenWidth = s.width;
    world.services().screenHeight = s.height;
    EXPECT_EQ(bridge.deviceIsIpad(), s.ipad);
    EXPECT_FALSE(bridge.deviceIsIphoneX());
  }
}

}  // namespace
}  // namespace outpost
