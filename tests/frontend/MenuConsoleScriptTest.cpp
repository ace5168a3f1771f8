// The menu played from the outside through the automation console, on the shipped scene 0.
#include <gtest/gtest.h>

#include "support/ConsolePipe.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace outpost::testing {
namespace {

using nlohmann::json;

// Each call plays a game of its own from an empty store and gives back the console's answers in
// the order of the script's lines.
std::vector<json> runShippedGame(const std::string& script) {
  return runConsoleScript(OUTPOST_SOURCE_ASSETS, "--headless --fresh --host simulated", script);
}

TEST(MenuConsoleScript, FromAnEmptyStoreTheMissionPanelStartsMissionZeroBehindTheLoadingScreen) {
  // Answer i belongs to script line i, counted from 0: `r[7]` is the click on Mission1 and `r[11]`
  // the `ui` query. A line put in the middle shifts every index after it.
  std::vector<json> r = runShippedGame(
      "load 0\n"
      "pref get TotalCash int\n"
      "click Canvas/Main/PlayCard/PlayBtn\n"
      "click Canvas/ModeChoice/MissionModeBtn\n"
      "click Canvas/NextBtn\n"
      "frames 2\n"
      "active Canvas/MissionChoice\n"
      "click Canvas/MissionChoice/Missions/Mission1\n"
      "click Canvas/MissionChoice/Missions/Mission0\n"
      "click Canvas/NextBtn\n"
      "frames 1\n"
      "ui Canvas/LoadingScreen\n"
      "pref get SelectedLevel int\n"
      "pref get TotalCash int\n"
      "quit\n");
  // Stops here if the game ended early, before the indexes below run past the answers.
  ASSERT_EQ(r.size(), 15u);  // quit answers too
  EXPECT_EQ(r[0]["value"], 0);
  EXPECT_EQ(r[1]["value"], 500) << "the first login gift, paid as the menu opens";
  for (int i : {2, 3, 4, 8, 9}) EXPECT_EQ(r[std::size_t(i)]["ok"], true) << i;
  EXPECT_EQ(r[6]["value"], true);
  // Mission 1 is locked on a fresh install.
  EXPECT_EQ(r[7]["ok"], false);
  // `ui` answers with an object, while `active` and `pref get` answer with a plain value.
  EXPECT_EQ(r[11]["value"]["visible"], true);
  EXPECT_EQ(r[12]["value"], 0);
  // Starting a mission neither costs nor pays coins.
  EXPECT_EQ(r[13]["value"], 500);
}

}  // namespace
}  // namespace outpost::testing
