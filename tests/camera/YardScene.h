// The camera yard: a floor, three crates and a wall 3 m behind the shipped player template,
// which stands at the origin facing +z. Read in-process (scene from tests/fixtures, templates
// as shipped), or laid out as an asset root for the game binary.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/core/Resources.h"
#include "platform/engine/scene/FileReader.h"

namespace outpost::testing {

inline constexpr int kYardScene = 1;
inline constexpr int kYardThirdPersonScene = 2;  ///< Only in the binary's asset root.
inline constexpr float kYardWallZ = -3.0f;       ///< Centre of the wall, 0.5 m thick.

inline FileReader yardFiles() {
  const Resources fixture(OUTPOST_TEST_FIXTURES "/player-camera");
  const Resources shipped(OUTPOST_SOURCE_ASSETS);
  return [fixture, shipped](const std::string& path) {
    return (path.rfind("templates/", 0) == 0 ? shipped : fixture).readText(path);
  };
}

// The yard as scene 1, the same yard with the camera starting in third person as scene 2, and
// the shipped templates.
inline void writeYardAssets(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  fs::create_directories(root / "scenes");
  fs::copy(fs::path(OUTPOST_SOURCE_ASSETS) / "templates", root / "templates",
           fs::copy_options::recursive);
  const fs::path yard = fs::path(OUTPOST_TEST_FIXTURES) / "player-camera" / "scenes" / "1.json";
  fs::copy_file(yard, root / "scenes" / "1.json");
  nlohmann::json scene = nlohmann::json::parse(std::ifstream(yard));
  for (auto& object : scene.at("objects"))
    if (object.value("template", "") == "Player")
      object["overrides"]["ViewPivot/MainCamera/CameraControl.thirdPersonActive"] = true;
  std::ofstream(root / "scenes" / "2.json") << scene.dump(1);
}

}  // namespace outpost::testing
