// Survival played from the outside through the automation console, on the shipped scene 2 with
// the simulated host answering the revive video.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ConsolePipe.h"

namespace outpost::testing {
namespace {

using nlohmann::json;

// A script that remembers which result line answers which command.
struct Script {
  std::string text;
  std::size_t count = 0;
  // Returns the index the command had before the count went up, so the first command gets 0.
  // Results come back in command order, which lets the same index pick the answer out of the
  // result list.
  std::size_t add(const std::string& line) {
    text += line + "\n";
    return count++;
  }
};

// Looks for the method anywhere in the list, so other requests and their order do not matter; an
// empty list gives false.
bool requested(const json& requests, const std::string& method) {
  for (const json& r : requests)
    if (r["method"] == method) return true;
  return false;
}

TEST(SurvivalConsoleScript, ADeathRevivedThroughTheHostThenASecondDeathEndsTheRunPayingTenPerKill) {
  Script s;
  s.add("load 2");
  s.add("seconds 8.6");  // the first wave's three soldiers are out
  // The first wave has to die before the second can start. The call reports one entry per
  // character it reached, which is how the test later confirms that there were three.
  const auto firstKills = s.add("callall CharacterHealth Damage 1000");
  const auto killedFirst = s.add("get Manager SurvivalModeManager TotalKilled");
  s.add("call Car/Player PlayerVitals ApplyDamage 1000");
  // The death is acted on in the next frame, so the panel and the time scale are read only after
  // it.
  s.add("frames 1");
  const auto offer = s.add("ui HUD/RevivePanel");
  const auto stopped = s.add("timescale");
  s.add("host requests");
  const auto press = s.add("click HUD/RevivePanel/Card/Revive");
  s.add("frames 1");
  const auto asked = s.add("host requests");
  const auto waiting = s.add("timescale");
  // The time scale is 0 at this point, so the host's delay has to run out although the game itself
  // stands still. 1.5 s leaves a margin over its one second.
  s.add("seconds 1.5");  // the host answers after a second
  const auto hitPoints = s.add("get Car/Player PlayerVitals hitPoints");
  const auto offerGone = s.add("ui HUD/RevivePanel");
  const auto resumed = s.add("timescale");
  s.add("seconds 6");  // the second wave's four soldiers are out
  s.add("callall CharacterHealth Damage 1000");
  // Kills add up across the revive: 3 from the first wave and 4 from the second make 7.
  const auto killed = s.add("get Manager SurvivalModeManager TotalKilled");
  s.add("call Car/Player PlayerVitals ApplyDamage 1000");
  s.add("frames 1");
  const auto gameOver = s.add("ui HUD/GameOver");
  const auto noOffer = s.add("ui HUD/RevivePanel");
  const auto earned = s.add("text HUD/GameOver/TotalCash");
  const auto kills = s.add("text HUD/GameOver/Killed2");
  // Read from the preferences rather than the screen, to show that the payout was saved and not
  // just displayed.
  const auto balance = s.add("pref get TotalCash int");
  const auto adverts = s.add("host requests");
  const auto log = s.add("log");
  s.add("quit");

  const std::vector<json> r =
      runConsoleScript(OUTPOST_SOURCE_ASSETS, "--headless --fresh --host simulated", s.text);
  // Fatal on purpose: with a missing or extra result line, the remembered indexes would point at
  // the wrong answers.
  ASSERT_EQ(r.size(), s.count);
  // Checks each command's own success first, so a mistyped path or name shows up with its position
  // in the script.
  for (std::size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i]["ok"], true) << i << ": " << r[i];

  EXPECT_EQ(r[firstKills]["value"].size(), 3u);
  EXPECT_EQ(r[killedFirst]["value"], 3);
  EXPECT_EQ(r[offer]["value"]["visible"], true);
  EXPECT_EQ(r[stopped]["value"], 0.0);
  EXPECT_TRUE(r[press]["value"].is_null());
  EXPECT_TRUE(requested(r[asked]["value"], "showRewardVideo")) << r[asked];
  EXPECT_EQ(r[waiting]["value"], 0.0) << "nothing moves until the host answers";
  EXPECT_EQ(r[hitPoints]["value"], 100.0);
  EXPECT_EQ(r[offerGone]["value"]["visible"], false);
  EXPECT_EQ(r[resumed]["value"], 1.0);

  EXPECT_EQ(r[killed]["value"], 7);
  EXPECT_EQ(r[gameOver]["value"]["visible"], true);
  EXPECT_EQ(r[noOffer]["value"]["visible"], false) << "the run's one offer was used";
  EXPECT_EQ(r[earned]["value"], "70");
  EXPECT_EQ(r[kills]["value"], "7");
  // 7 kills at 10 each make 70. The run starts with fresh preferences, so the saved balance equals
  // the payout.
  EXPECT_EQ(r[balance]["value"], 70);
  EXPECT_TRUE(requested(r[adverts]["value"], "showInterstitial")) << r[adverts];
  EXPECT_TRUE(requested(r[adverts]["value"], "showBanner")) << r[adverts];
  // Covers the log of the whole session, since a run can show the right numbers and still have
  // reported errors.
  for (const json& line : r[log]["value"]) EXPECT_NE(line["level"], "error") << line["text"];
}

}  // namespace
}  // namespace outpost::testing
