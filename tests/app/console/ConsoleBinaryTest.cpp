// Runs the real game binary as a console through a pipe, as QA scripts do.
#include <gtest/gtest.h>

#include "support/ConsolePipe.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace outpost::testing {
namespace {

using nlohmann::json;

// Launch options are fixed here, so a test supplies nothing but the text piped in.
std::vector<json> runBinary(const std::string& script) {
  return runConsoleScript(OUTPOST_TEST_FIXTURES "/console",
                          "--headless --fresh --host simulated --host-answers manual", script);
}

TEST(ConsoleBinaryTest, ScriptThroughStandardInputGivesOneLinePerCommand) {
  std::vector<json> r = runBinary(
      "load 0\n"
      "click Menu/Play\n"
      "click Menu/Locked\n"
      "bogus line\n"
      "pref set Cash int 7\n"
      "pref get Cash int\n"
      "text Menu/Play/Label\n"
      "host requests\n"
      "screenshot out.png\n"
      "state\n"
      "quit\n"
      "scene\n");
  // Twelve lines go in and eleven replies come back: quit gives the last one and the scene line
  // after it gets none. Indexes follow script order from 0, so r[5] answers pref get.
  ASSERT_EQ(r.size(), 11u);
  EXPECT_EQ(r[0], json::parse(R"({"ok":true,"value":0})"));
  EXPECT_EQ(r[1]["ok"], true);
  EXPECT_EQ(r[2]["ok"], false);
  // A bad line gets its own error reply and the script goes on, which keeps later indexes in step.
  EXPECT_EQ(r[3]["error"], "unknown command 'bogus'");
  // Reading back 7 also proves the pref set at r[4].
  EXPECT_EQ(r[5]["value"], 7);
  EXPECT_EQ(r[6]["value"], "Play now");
  EXPECT_EQ(r[7]["value"], json::array());
  EXPECT_EQ(r[8]["ok"], false);  // headless: no renderer
  EXPECT_EQ(r[9]["value"]["scene"], 0);
  EXPECT_EQ(r[9]["value"]["quitRequested"], false);
  EXPECT_EQ(r[10]["value"], nullptr);
}

}  // namespace
}  // namespace outpost::testing
