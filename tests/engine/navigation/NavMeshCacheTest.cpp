/*
 * Bakes small levels through bakeCached into a temporary directory and checks when the mesh comes
 * from disk and when it is baked anew. A first bake usually fills the directory; a later one
 * differs in geometry, settings, file contents or location, and fromCache tells which way it went.
 * Tests that count warnings share the captured log, so they drain it right before the bake they
 * measure.
 */
#include "platform/engine/navigation/NavMeshCache.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <unistd.h>

#include <fstream>

#include "engine/navigation/NavTestLevels.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/navigation/NavMeshBuilder.h"

using namespace outpost;
using namespace outpost::navtest;
namespace fs = std::filesystem;

namespace {

class NavMeshCacheDir : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps simultaneous runs apart and the test name keeps the tests of one run
    // apart.
    dir =
        fs::temp_directory_path() / fmt::format("outpost-navcache-{}-{}", ::getpid(), info->name());
    // Clears what an aborted run with the same id may have left. The directory is not created
    // again here, so the first bake has to cope with a missing one.
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  static std::vector<char> read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void write(const fs::path& p, const std::vector<char>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // The count covers everything captured so far, so callers must discard older lines before the
  // action they check.
  static std::size_t warningsLogged() {
    std::size_t n = 0;
    for (const LogLine& l : LogSinks::get().takeCaptured()) n += l.level == LogLevel::Warning;
    return n;
  }

  fs::path dir;
};

}  // namespace

TEST_F(NavMeshCacheDir, SecondBakeLoadsTheSameMeshFromDisk) {
  const NavBakeResult first = NavMeshBuilder::bakeCached(crateYard(), {}, dir);
  ASSERT_TRUE(first.mesh);
  EXPECT_FALSE(first.fromCache);
  EXPECT_TRUE(fs::is_regular_file(first.cacheFile));

  const NavBakeResult second = NavMeshBuilder::bakeCached(crateYard(), {}, dir);
  ASSERT_TRUE(second.mesh);
  EXPECT_TRUE(second.fromCache);
  EXPECT_EQ(second.cacheFile, first.cacheFile);
  EXPECT_EQ(second.mesh->tiles(), first.mesh->tiles());
  // The loaded mesh is a working one, islands included.
  EXPECT_EQ(second.mesh->findPath({-10, 0, 0.1f}, {7, 0, 0.1f}).status, NavPathStatus::Complete);
  // The point at y = 2 is the crate's lid, an island with no way up from the floor.
  EXPECT_FALSE(second.mesh->connected({-10, 0, 0}, {0, 2, 0}));
  // Nothing but the cache file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(NavMeshCacheDir, AnyChangeToGeometryOrSettingsMissesTheCache) {
  NavMeshBuilder::bakeCached(crateYard(), {}, dir);
  NavGeometry moved = crateYard();
  moved.boxes[0].center.x += 0.01f;
  NavGeometry extraTriangle = crateYard();
  extraTriangle.addTriangle({30, 0, 30}, {30, 0, 31}, {31, 0, 31});
  NavBakeSettings wider;
  wider.agentRadius = 0.5f;
  NavBakeSettings steeper;
  steeper.maxSlope = 50;
  struct Case {
    const char* what;
    NavGeometry geometry;
    NavBakeSettings settings;
  } cases[] = {{"box moved 1 cm", moved, {}},
               {"one more triangle", extraTriangle, {}},
               {"wider agent", crateYard(), wider},
               {"steeper slope", crateYard(), steeper}};
  for (const Case& c : cases) {
    // Every case bakes into the same directory, so the cases must differ from one another too: a
    // repeated one would find the earlier case's file. The first bake's file has to survive them
    // all for the thread check below.
    EXPECT_FALSE(NavMeshBuilder::bakeCached(c.geometry, c.settings, dir).fromCache) << c.what;
  }
  NavBakeSettings otherThreads;
  otherThreads.threads = 3;
  EXPECT_TRUE(NavMeshBuilder::bakeCached(crateYard(), otherThreads, dir).fromCache)
      << "the thread count does not change the mesh";
}

TEST_F(NavMeshCacheDir, DamagedCacheFileIsReportedAndBakedOver) {
  const NavBakeResult good = NavMeshBuilder::bakeCached(crateYard(), {}, dir);
  ASSERT_TRUE(good.mesh);
  const std::vector<char> original = read(good.cacheFile);
  // Guarantees that the four flip positions below are distinct: 0, 20, at least 500 and at least
  // 1000.
  ASSERT_GT(original.size(), 1000u);
  struct Case {
    const char* what;
    std::vector<char> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"cut in half", {original.begin(), original.begin() + original.size() / 2}});
  cases.push_back({"last byte missing", {original.begin(), original.end() - 1}});
  cases.push_back({"text", {'h', 'e', 'l', 'l', 'o', '\n'}});
  for (std::size_t at :
       {std::size_t{0}, std::size_t{20}, original.size() / 2, original.size() - 1}) {
    std::vector<char> flipped = original;
    // Flipping a single bit changes the byte whatever its value: 0x68 becomes 0x78, for example.
    flipped[at] = static_cast<char>(flipped[at] ^ 0x10);
    cases.push_back({"one byte flipped", flipped});
  }
  std::vector<char> longer = original;
  // The original bytes stay intact in front, so the surplus length alone has to give the file
  // away.
  longer.insert(longer.end(), 64, '\0');
  cases.push_back({"zeros appended", longer});

  for (const Case& c : cases) {
    write(good.cacheFile, c.bytes);
    LogSinks::get().takeCaptured();
    const NavBakeResult again = NavMeshBuilder::bakeCached(crateYard(), {}, dir);
    ASSERT_TRUE(again.mesh) << c.what;
    EXPECT_FALSE(again.fromCache) << c.what;
    EXPECT_EQ(warningsLogged(), 1u) << c.what;
    // Byte equality also requires baking and writing to be repeatable: the same input must give
    // the same file each time.
    EXPECT_EQ(read(good.cacheFile), original) << c.what << ": the bake is written back";
  }
}

TEST_F(NavMeshCacheDir, FileOfAnotherLevelUnderThisNameIsNotUsed) {
  NavGeometry other;
  addFloor(other, 10);
  const NavBakeResult otherBake = NavMeshBuilder::bakeCached(other, {}, dir);
  // Computes the name the yard's bake will look up, without baking the yard, so the copy below
  // finds that name free. The result is an undamaged file that holds the wrong level.
  const fs::path mine = NavMeshCache::fileFor(dir, NavMeshCache::key(crateYard(), {}));
  fs::copy_file(otherBake.cacheFile, mine);
  const NavBakeResult result = NavMeshBuilder::bakeCached(crateYard(), {}, dir);
  EXPECT_FALSE(result.fromCache);
  EXPECT_FALSE(result.mesh->isOnMesh({0, 0, 0})) << "the crate level, not the open floor";
}

TEST_F(NavMeshCacheDir, UnwritableCacheStillReturnsTheBakedMesh) {
  // The cache "directory" is a plain file, so nothing can be created inside it.
  fs::create_directories(dir);
  write(dir / "blocker", {'x'});
  LogSinks::get().takeCaptured();
  const NavBakeResult result = NavMeshBuilder::bakeCached(crateYard(), {}, dir / "blocker");
  ASSERT_TRUE(result.mesh);
  EXPECT_FALSE(result.fromCache);
  // The failed write costs one warning and nothing else; the caller still gets its mesh.
  EXPECT_EQ(warningsLogged(), 1u);
}
