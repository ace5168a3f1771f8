/*
 * Checks how a font file is chosen: an override that exists comes first, then the first existing
 * path in a list of candidates, and failing both an error text that helps the user. The tests hand
 * find() their own candidates, made of temporary files and paths that don't exist, so the outcome
 * doesn't depend on the fonts installed.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/engine/render/FontLocator.h"

using namespace outpost;

namespace {
// Named after the process too: ctest runs these tests, and the sanitizer build's copies of
// them, side by side, and one test removing its file must not take away another's.
struct TempFile {
  std::filesystem::path path;
  explicit TempFile(const char* name)
      : path(std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name)) {
    // One letter is no font, so find() has to go by the file's existence and not by its contents.
    std::ofstream(path) << "x";
  }
  ~TempFile() { std::filesystem::remove(path); }
};
}  // namespace

TEST(FontLocator, AnOverrideThatExistsWinsOverTheKnownPaths) {
  TempFile override("outpost-font-override.ttf"), known("outpost-font-known.ttc");
  // The array holds bare pointers into the path of `known`, which must therefore outlive the
  // lookup.
  const std::array<const char*, 1> candidates = {known.path.c_str()};
  FontLookup found = FontLocator::find(override.path.c_str(), candidates);
  ASSERT_TRUE(found.path);
  EXPECT_EQ(*found.path, override.path.string());
}

TEST(FontLocator, AMissingOverrideFallsBackToTheFirstKnownPathThatExists) {
  TempFile known("outpost-font-known.ttc");
  // The missing path comes first, to show that the search goes on past it.
  const std::array<const char*, 2> candidates = {"/nonexistent/a.ttc", known.path.c_str()};
  FontLookup found = FontLocator::find("/nonexistent/override.ttf", candidates);
  ASSERT_TRUE(found.path);
  EXPECT_EQ(*found.path, known.path.string());
}

TEST(FontLocator, NothingFoundNamesThePackageToInstallAndWhereItLooked) {
  const std::array<const char*, 1> candidates = {"/nonexistent/wqy-microhei.ttc"};
  FontLookup found = FontLocator::find("/nonexistent/override.ttf", candidates);
  EXPECT_FALSE(found.path);
  EXPECT_NE(found.error.find("fonts-wqy-microhei"), std::string::npos) << found.error;
  EXPECT_NE(found.error.find("OUTPOST_FONT"), std::string::npos) << found.error;
  EXPECT_NE(found.error.find("/nonexistent/wqy-microhei.ttc"), std::string::npos) << found.error;
}

TEST(FontLocator, KnowsDebiansWenQuanYiMicroHei) {
  bool listed = false;
  // Looks at the list alone, so the font needn't be installed for the test to pass.
  for (const char* p : FontLocator::knownPaths())
    listed |= std::string(p) == "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  EXPECT_TRUE(listed);
}
