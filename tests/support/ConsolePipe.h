// Runs the real game binary as an automation console through a pipe, as QA scripts do, and
// returns one parsed JSON value per result line.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace outpost::testing {

// `assets` is the asset folder the game reads; `options` go on the command line before --script;
// `launcher`, when given, is the command that starts the game (another user's, say).
inline std::vector<nlohmann::json> runConsoleScript(const std::string& assets,
                                                    const std::string& options,
                                                    const std::string& script,
                                                    const std::string& launcher = "") {
  std::string scratch = ::testing::TempDir() + "console-script-" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
  if (FILE* f = std::fopen(scratch.c_str(), "w")) {
    std::fputs(script.c_str(), f);
    std::fclose(f);
  }
  std::string command = "OUTPOST_ASSETS='" + assets + "' " + launcher + " '" OUTPOST_BINARY "' " +
                        options + " --script - 2>/dev/null < '" + scratch + "'";
  std::vector<nlohmann::json> results;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return results;
  std::string line;
  for (int c; (c = std::fgetc(pipe)) != EOF;) {
    if (c != '\n') {
      line += char(c);
      continue;
    }
    results.push_back(nlohmann::json::parse(line, nullptr, false));
    line.clear();
  }
  EXPECT_EQ(pclose(pipe), 0);
  return results;
}

}  // namespace outpost::testing
