/*
 * Bakes level geometry into a tiled Detour mesh. flatten merges triangles and boxes into one
 * vertex and index list with walkability marks and bounds. bake lays a tile grid over those
 * bounds, gives each tile the ids of the triangles and boxes that reach into it, and lets several
 * threads bake tiles into separate slots. The tiles that came out non-empty go to
 * NavMesh::fromTiles with a grid sized to fit them. bakeCached wraps this with a disk lookup
 * before and a store after.
 */
#include "platform/engine/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <thread>

#include "platform/engine/core/Log.h"
#include "platform/engine/navigation/NavMeshCache.h"
#include "platform/engine/navigation/NavTileBaker.h"

namespace outpost {

namespace {

// Detour's 32-bit polygon references leave 22 bits for tile and polygon indices together; more
// tiles than this could never be addressed, so such a level is refused before baking.
constexpr long kMaxTiles = 1L << 16;

// Adds a box as surface triangles and as a whole solid. The index arithmetic needs corners() to
// return eight corners where bit n of the index is set on the plus side of axis n.
void appendBox(const NavBox& box, NavTileBaker::Level& level) {
  // Taken before the corners go in, so it is the index of this box's first corner.
  const auto base = static_cast<int>(level.vertices.size() / 3);
  for (Vec3 c : box.corners()) level.vertices.insert(level.vertices.end(), {c.x, c.y, c.z});
  const float half[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    // Half extents (2, 0, 3) keep only the two faces across y, since the x and z sides have no
    // height: 4 triangles instead of 12.
    if (half[u] <= 0 || half[v] <= 0) continue;  // a flat box has no area on this side
    for (int side = 0; side < 2; ++side) {
      const int fixed = side << axis;
      // For the top face, axis = 1 and side = 1 give u = 2, v = 0, fixed = 2 and corners 2, 6, 7,
      // 3. The bottom face starts as 0, 4, 5, 1 and is flipped to 0, 1, 5, 4.
      int quad[4] = {fixed, fixed | (1 << u), fixed | (1 << u) | (1 << v), fixed | (1 << v)};
      // (u, v, axis) is a cyclic order, so this quad turns counter-clockwise around +axis; Recast
      // wants the normal out of the box, so flip the quad on the minus side.
      if (side == 0) std::swap(quad[1], quad[3]);
      level.triangles.insert(level.triangles.end(),
                             {base + quad[0], base + quad[1], base + quad[2], base + quad[0],
                              base + quad[2], base + quad[3]});
    }
  }
  // The position in level.boxes is the id that bake later hands to the tiles.
  NavBox solid = box;
  solid.rotation = box.rotation.normalized();
  level.boxes.push_back(solid);
}

// Geometry vertices go in first so that g.indices stay valid unchanged; box corners follow and are
// reached through their own base.
NavTileBaker::Level flatten(const NavGeometry& g, const NavBakeSettings& s) {
  NavTileBaker::Level level;
  // A box takes 8 corners of 3 floats, 24 in all, and at most 6 faces of 2 triangles, 36 indices.
  level.vertices.reserve(g.vertices.size() * 3 + g.boxes.size() * 24);
  for (Vec3 p : g.vertices) level.vertices.insert(level.vertices.end(), {p.x, p.y, p.z});
  level.triangles.reserve(g.indices.size() + g.boxes.size() * 36);
  for (std::uint32_t i : g.indices) level.triangles.push_back(static_cast<int>(i));
  for (const NavBox& b : g.boxes) appendBox(b, level);

  const int vertexCount = static_cast<int>(level.vertices.size() / 3);
  const int triangleCount = static_cast<int>(level.triangles.size() / 3);
  // rcMarkWalkableTriangles only writes to triangles that are flat enough, so the rest must
  // already hold RC_NULL_AREA. Steep triangles stay in the level, unwalkable.
  level.areas.assign(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
  rcContext ctx(false);
  rcMarkWalkableTriangles(&ctx, s.maxSlope, level.vertices.data(), vertexCount,
                          level.triangles.data(), triangleCount, level.areas.data());

  // Bounds over used vertices only: a stray unused vertex must not stretch the tile grid.
  bool first = true;
  for (int index : level.triangles) {
    const std::size_t at = static_cast<std::size_t>(index) * 3;
    const Vec3 p{level.vertices.at(at), level.vertices.at(at + 1), level.vertices.at(at + 2)};
    // The first used vertex seeds both corners, so the origin is not pulled into the bounds.
    // Without triangles the bounds are never set here.
    if (first) {
      level.boundsMin = level.boundsMax = p;
      first = false;
    }
    level.boundsMin = {std::min(level.boundsMin.x, p.x), std::min(level.boundsMin.y, p.y),
                       std::min(level.boundsMin.z, p.z)};
    level.boundsMax = {std::max(level.boundsMax.x, p.x), std::max(level.boundsMax.y, p.y),
                       std::max(level.boundsMax.z, p.z)};
  }
  return level;
}

// Tile range [first, last] along one axis that a span [lo, hi] of metres reaches into.
std::pair<int, int> tileRange(float lo, float hi, float origin, float tile, float border,
                              int tiles) {
  // Clamping happens before the cast, as a float outside the int range must not be converted. It
  // also puts the far edge into the last tile: with 3 tiles of 10 m, 30 m gives 3, clamped to 2.
  auto at = [&](float v) {
    const float t = std::floor((v - origin) / tile);
    return static_cast<int>(std::clamp(t, 0.0f, static_cast<float>(tiles - 1)));
  };
  // The border widens the span, so a tile also sees geometry just outside it. With 10 m tiles and
  // a 1 m border, a span from 10.5 to 12 m reaches tiles 0 and 1.
  return {at(lo - border), at(hi + border)};
}

// Copies the header out instead of casting the byte pointer. The tile must be non-empty, which the
// caller checks.
int polyCountOf(const std::vector<std::uint8_t>& tile) {
  dtMeshHeader header;
  std::memcpy(&header, tile.data(), sizeof header);
  return header.polyCount;
}

std::shared_ptr<NavMesh> emptyMesh(float tileSize) {
  return NavMesh::fromTiles({Vec3{}, tileSize, 1, 1}, {});
}

}  // namespace

std::shared_ptr<NavMesh> NavMeshBuilder::bake(const NavGeometry& geometry,
                                              const NavBakeSettings& settings) {
  if (std::string why = settings.problem(); !why.empty()) {
    log::error("NavMeshBuilder: bad settings: " + why);
    return nullptr;
  }
  if (std::string why = geometry.problem(); !why.empty()) {
    log::error("NavMeshBuilder: bad geometry: " + why);
    return nullptr;
  }
  const NavTileBaker::Level level = flatten(geometry, settings);
  // Must come before the bounds are used, because flatten leaves them unset when there are no
  // triangles.
  if (level.triangles.empty()) return emptyMesh(settings.tileSize);

  const float height = level.boundsMax.y - level.boundsMin.y;
  // One cell more: the voxel grid starts just under a cell below the lowest floor.
  if (height / settings.cellHeight + 1 >= static_cast<float>(RC_SPAN_MAX_HEIGHT)) {
    log::error(fmt::format("NavMeshBuilder: the level is {:.0f} m tall; {} m cells allow {:.0f} m",
                           height, settings.cellHeight,
                           settings.cellHeight * static_cast<float>(RC_SPAN_MAX_HEIGHT)));
    return nullptr;
  }

  const NavTileBaker baker(level, settings);
  // The grid has to match the tiles, so their edge length comes from the baker and not from
  // settings.tileSize.
  const float tile = baker.tileWorldSize(), border = baker.borderWorldSize();
  // A 25 m level with 10 m tiles gets 3. A level with no extent along an axis would get 0, hence
  // the minimum of 1.
  const long tilesX =
      std::max(1L, std::lround(std::ceil((level.boundsMax.x - level.boundsMin.x) / tile)));
  const long tilesZ =
      std::max(1L, std::lround(std::ceil((level.boundsMax.z - level.boundsMin.z) / tile)));
  // Checked in long before narrowing, so nx * nz below fits an int. 256 x 256 tiles just pass.
  if (tilesX * tilesZ > kMaxTiles) {
    log::error(
        fmt::format("NavMeshBuilder: {} x {} tiles is too many; use larger tiles", tilesX, tilesZ));
    return nullptr;
  }
  const int nx = static_cast<int>(tilesX), nz = static_cast<int>(tilesZ);

  std::vector<NavTileBaker::TileInput> inputs(static_cast<std::size_t>(nx * nz));
  for (int z = 0; z < nz; ++z) {
    for (int x = 0; x < nx; ++x) {
      inputs[static_cast<std::size_t>(x + z * nx)].x = x;
      inputs[static_cast<std::size_t>(x + z * nx)].z = z;
    }
  }
  // Tiles are chosen by bounding box, so one may receive a triangle that does not really cross it.
  // Ids arrive in ascending order, which keeps each tile's input the same from run to run.
  auto addToTiles = [&](Vec3 lo, Vec3 hi, auto member, int id) {
    const auto [x0, x1] = tileRange(lo.x, hi.x, level.boundsMin.x, tile, border, nx);
    const auto [z0, z1] = tileRange(lo.z, hi.z, level.boundsMin.z, tile, border, nz);
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        (inputs[static_cast<std::size_t>(x + z * nx)].*member).push_back(id);
      }
    }
  };
  const int triangleCount = static_cast<int>(level.areas.size());
  // Unwalkable triangles are handed out too; the baker can look up their area by the same id.
  for (int t = 0; t < triangleCount; ++t) {
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (int k = 0; k < 3; ++k) {
      const std::size_t at =
          static_cast<std::size_t>(level.triangles.at(static_cast<std::size_t>(t * 3 + k))) * 3;
      const Vec3 p{level.vertices.at(at), level.vertices.at(at + 1), level.vertices.at(at + 2)};
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    addToTiles(lo, hi, &NavTileBaker::TileInput::triangles, t);
  }
  for (std::size_t b = 0; b < level.boxes.size(); ++b) {
    // The centre lies inside the box, so it can seed the bounds without sentinel values.
    Vec3 lo = level.boxes[b].center, hi = lo;
    for (Vec3 c : level.boxes[b].corners()) {
      lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
      hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    addToTiles(lo, hi, &NavTileBaker::TileInput::boxes, static_cast<int>(b));
  }

  // Tiles are independent, so they bake in parallel; the result does not depend on the order.
  std::vector<std::vector<std::uint8_t>> baked(inputs.size());
  // Each next++ claims a different tile, so only one thread writes a given slot of baked. The
  // vector is never resized meanwhile and needs no lock.
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  auto work = [&] {
    // An exception leaving a thread's function would end the process, so it is turned into the
    // failed flag. Other threads finish their current tile and take no more.
    try {
      for (std::size_t i = next++; i < inputs.size() && !failed; i = next++) {
        bool tileFailed = false;
        baked[i] = baker.bake(inputs[i], tileFailed);
        if (tileFailed) failed = true;
      }
    } catch (const std::exception& e) {
      log::error(fmt::format("NavMeshBuilder: {}", e.what()));
      failed = true;
    }
  };
  // hardware_concurrency may return 0 when the count is unknown.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const unsigned wanted = settings.threads > 0 ? static_cast<unsigned>(settings.threads) : cores;
  // This thread works as well, hence the minus one: 8 wanted threads and 3 tiles give 2 helpers.
  // There is at least one tile, so this cannot wrap.
  const std::size_t helpers = std::min<std::size_t>(wanted, inputs.size()) - 1;
  {
    // The jthreads join when this scope ends; only then may failed and baked be read without
    // racing.
    std::vector<std::jthread> pool;
    try {
      for (std::size_t i = 0; i < helpers; ++i) pool.emplace_back(work);
    } catch (const std::system_error&) {
      // Fewer threads than asked for: the ones running (and this one) share the tiles anyway.
    }
    work();
  }
  if (failed) return nullptr;

  std::vector<std::vector<std::uint8_t>> tiles;
  // Starts at 1 so that the grid stays valid when every tile comes out empty.
  int maxPolys = 1;
  for (auto& t : baked) {
    // Dropping empty tiles shifts positions in the list, which is fine because a Detour tile
    // header carries its own grid coordinates.
    if (t.empty()) continue;
    maxPolys = std::max(maxPolys, polyCountOf(t));
    tiles.push_back(std::move(t));
  }
  const NavMesh::TileGrid grid{level.boundsMin, tile, nx * nz, maxPolys};
  return NavMesh::fromTiles(grid, std::move(tiles));
}

// A failed bake is not stored, so the next call tries again; cacheFile is filled in either way.
NavBakeResult NavMeshBuilder::bakeCached(const NavGeometry& geometry,
                                         const NavBakeSettings& settings,
                                         const std::filesystem::path& cacheDir) {
  NavBakeResult result;
  const std::uint64_t key = NavMeshCache::key(geometry, settings);
  result.cacheFile = NavMeshCache::fileFor(cacheDir, key);
  if ((result.mesh = NavMeshCache::load(result.cacheFile, key))) {
    result.fromCache = true;
    return result;
  }
  result.mesh = bake(geometry, settings);
  if (result.mesh) NavMeshCache::store(result.cacheFile, key, *result.mesh);
  return result;
}

}  // namespace outpost
