/*
 * Bakes walkable meshes from triangles and boxes and checks the result through the mesh's own
 * queries. Input that breaks the rules gives a null mesh and one logged error, while valid input
 * with nothing to walk on gives a real mesh without polygons. Tile size and thread count are
 * treated as tuning: they may change the work, but not where one can walk.
 */
#include "platform/engine/navigation/NavMeshBuilder.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/navigation/NavTestLevels.h"
#include "platform/engine/core/Log.h"

using namespace outpost;
using namespace outpost::navtest;

namespace {

// Empties the capture as it counts, so lines from an earlier case must be taken before the bake
// being measured.
std::size_t errorsLogged() {
  std::size_t n = 0;
  for (const LogLine& line : LogSinks::get().takeCaptured()) n += line.level == LogLevel::Error;
  return n;
}

}  // namespace

TEST(NavMeshBuilder, LargeMapRoutesRunItsWholeLengthOnCoarseAndFineTiles) {
  // 3.2 m tiles give thousands of tiles and a route of more polygons than a small search pool
  // holds nodes for.
  for (float tileSize : {32.0f, 3.2f}) {
    NavBakeSettings s;
    s.tileSize = tileSize;
    const auto mesh = NavMeshBuilder::bake(serpentine(), s);
    ASSERT_TRUE(mesh) << tileSize;
    EXPECT_GE(mesh->tileCount(), 49) << tileSize;
    const NavPath path = mesh->findPath(kSerpentineStart, kSerpentineEnd);
    ASSERT_EQ(path.status, NavPathStatus::Complete) << tileSize;
    // A path that merely gets close would end elsewhere, so the last corner is compared with the
    // goal as well as the status.
    EXPECT_LT(distance(path.corners.back(), kSerpentineEnd), 0.01f) << tileSize;
    EXPECT_GT(path.length(), 700) << tileSize << ": through every gap";
  }
}

TEST(NavMeshBuilder, BadGeometryOrSettingsAreRefusedWithOneError) {
  struct Case {
    const char* what;
    NavGeometry geometry;
    NavBakeSettings settings;
  };
  std::vector<Case> cases;
  // Each case starts from a yard that bakes and spoils one thing, so the refusal can be put down
  // to that change alone.
  auto add = [&](const char* what, auto change) {
    Case c{what, crateYard(), {}};
    change(c);
    cases.push_back(std::move(c));
  };
  add("index past the vertices", [](Case& c) { c.geometry.indices.back() = 999; });
  add("half a triangle", [](Case& c) { c.geometry.indices.pop_back(); });
  add("NaN vertex",
      [](Case& c) { c.geometry.vertices[0].y = std::numeric_limits<float>::quiet_NaN(); });
  add("vertex out of the world", [](Case& c) { c.geometry.vertices[1].x = 5e6f; });
  add("negative box size", [](Case& c) { c.geometry.boxes[0].halfExtents.x = -1; });
  add("zero rotation", [](Case& c) { c.geometry.boxes[0].rotation = {0, 0, 0, 0}; });
  add("zero cell size", [](Case& c) { c.settings.cellSize = 0; });
  add("tile of a few cells", [](Case& c) { c.settings.tileSize = 1; });
  add("agent lower than 3 cells", [](Case& c) { c.settings.agentHeight = 0.2f; });
  add("vertical slope", [](Case& c) { c.settings.maxSlope = 90; });
  add("level too tall for its cells", [](Case& c) {
    // The triangle is itself well formed; the fault is the height range it gives the level
    // together with the yard near the ground.
    c.geometry.addTriangle({0, 900, 0}, {0, 900, 1}, {1, 900, 1});
  });
  for (const Case& c : cases) {
    LogSinks::get().takeCaptured();
    EXPECT_FALSE(NavMeshBuilder::bake(c.geometry, c.settings)) << c.what;
    // Exactly one: the bake must stop at the fault and not log follow-up errors.
    EXPECT_EQ(errorsLogged(), 1u) << c.what;
  }
}

TEST(NavMeshBuilder, NothingWalkableGivesAnEmptyMeshThatAnswersQueries) {
  NavGeometry wallOnly;
  // A vertical wall: nothing here faces up.
  wallOnly.addQuad({0, 0, 0}, {0, 3, 0}, {0, 3, 5}, {0, 0, 5});
  // No geometry at all, and geometry without a walkable surface, must end the same way. Callers
  // can therefore use null to mean refused input only.
  for (const NavGeometry& g : {NavGeometry{}, wallOnly}) {
    const auto mesh = NavMeshBuilder::bake(g);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->polyCount(), 0);
    EXPECT_FALSE(mesh->nearestPoint({0, 0, 0}));
    EXPECT_EQ(mesh->findPath({0, 0, 0}, {1, 0, 1}).status, NavPathStatus::None);
  }
}

TEST(NavMeshBuilder, FloorsWoundTheOtherWayAreNotWalkable) {
  NavGeometry g;
  // The cross product of the first edge (10, 0, 0) and the diagonal (10, 0, 10) is (0, -100, 0),
  // so this face points down.
  g.addQuad({-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5});  // counter-clockwise from above
  const auto mesh = NavMeshBuilder::bake(g);
  ASSERT_TRUE(mesh);
  EXPECT_FALSE(mesh->isOnMesh({0, 0, 0}));
}

TEST(NavMeshBuilder, ThreadCountDoesNotChangeTheResult) {
  NavBakeSettings one, many;
  one.threads = 1;
  many.threads = 4;
  one.tileSize = many.tileSize = 8;  // many small tiles, so the threads interleave
  const auto a = NavMeshBuilder::bake(crateYard(), one);
  const auto b = NavMeshBuilder::bake(crateYard(), many);
  ASSERT_TRUE(a && b);
  // Guards the comparison below, which would prove little if there were hardly any tiles to share
  // among the threads.
  EXPECT_GT(a->tileCount(), 10);
  // Compares the tiles themselves, so the result may not depend on which thread finishes first.
  EXPECT_EQ(a->tiles(), b->tiles());
}

TEST(NavMeshBuilder, TileSizeDoesNotChangeWhereOneCanWalk) {
  const float sizes[] = {4, 8, 32, 64};
  const Vec3 probes[] = {{0, 0, 0}, {-10, 0, 3}, {0, 2, 0}, {13.2f, 0, 1.2f}, {0, 0, 12}};
  // The default bake supplies the expected answers, so the probes needn't state which points are
  // walkable.
  const auto reference = NavMeshBuilder::bake(crateYard());
  ASSERT_TRUE(reference);
  for (float size : sizes) {
    NavBakeSettings s;
    s.tileSize = size;
    const auto mesh = NavMeshBuilder::bake(crateYard(), s);
    ASSERT_TRUE(mesh) << size;
    for (Vec3 p : probes) {
      EXPECT_EQ(mesh->isOnMesh(p, 0.15f), reference->isOnMesh(p, 0.15f))
          << "tile " << size << " at " << p.x << "," << p.y << "," << p.z;
    }
    const NavPath path = mesh->findPath({-10, 0, 0.1f}, {7, 0, 0.1f});
    EXPECT_EQ(path.status, NavPathStatus::Complete) << size;
    // Tile borders can shift the corners of a route slightly, so lengths may differ by up to 0.5
    // m.
    EXPECT_NEAR(path.length(), reference->findPath({-10, 0, 0.1f}, {7, 0, 0.1f}).length(), 0.5f)
        << size;
  }
}
