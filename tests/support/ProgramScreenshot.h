// Runs the real program to take a screenshot, for the tests that look at its whole picture, and
// tells a machine without GL (a skip, with the program's reason) from a program that failed (a
// test failure, with its log).
#pragma once

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/engine/render/Image.h"

namespace outpost::testing {

struct ProgramScreenshot {
  std::optional<Image> picture;
  std::string noGl;     // why this machine draws nothing: the program's own lines
  std::string failure;  // how the program failed otherwise: its exit and its log
};

// `options` follow --screenshot on the command line; the log goes beside the picture.
inline ProgramScreenshot takeProgramScreenshot(const std::string& assets, const std::string& png,
                                               const std::string& options) {
  const std::string log = png + ".log";
  const std::string command = "SDL_VIDEODRIVER=offscreen OUTPOST_ASSETS='" + assets + "' '" +
                              OUTPOST_BINARY "' --screenshot '" + png + "' " + options + " >'" +
                              log + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ostringstream text;
  text << std::ifstream(log).rdbuf();
  ProgramScreenshot shot;
  if (status == 0) {
    shot.picture = Image::load(png);
    if (!shot.picture) shot.failure = "the program wrote no picture; its log:\n" + text.str();
    return shot;
  }
  if (text.str().find("Screenshot: no GL context could be made") != std::string::npos) {
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);)
      if (line.find("render:") != std::string::npos ||
          line.find("Screenshot:") != std::string::npos)
        shot.noGl += (shot.noGl.empty() ? "" : " ") + line;
    return shot;
  }
  shot.failure =
      "the program ended with status " + std::to_string(status) + "; its log:\n" + text.str();
  return shot;
}

}  // namespace outpost::testing
