#include "platform/engine/core/Resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/TempFolder.h"

namespace outpost {
namespace {

// The phone build reads its assets through SDL's file access; on a desktop the same code reads
// the file system, so both ways are tried on one folder.
TEST(Resources, BothWaysOfReadingFindTheSameFilesAndRefuseTheSamePaths) {
  testing::TempFolder folder;
  const std::filesystem::path root = folder / "assets";
  std::filesystem::create_directories(root / "scenes");
  const std::string bytes("{\"name\": \"前哨\"}\n\0tail", 23);
  std::ofstream(root / "scenes/0.json", std::ios::binary) << bytes;
  std::ofstream(root / "empty.txt");
  std::ofstream(folder / "outside.txt") << "no";

  for (bool throughSdl : {false, true}) {
    SCOPED_TRACE(throughSdl ? "through SDL" : "from the file system");
    const Resources assets(root.string(), throughSdl);
    EXPECT_EQ(assets.readText("scenes/0.json"), bytes);
    EXPECT_TRUE(assets.exists("scenes/0.json"));
    EXPECT_EQ(assets.readText("empty.txt"), "");
    EXPECT_EQ(assets.readText("scenes/1.json"), std::nullopt);
    EXPECT_FALSE(assets.exists("scenes/1.json"));
    EXPECT_EQ(assets.readText("../outside.txt"), std::nullopt);
    EXPECT_FALSE(assets.exists("../outside.txt"));
  }
}

}  // namespace
}  // namespace outpost
