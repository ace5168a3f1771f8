/*
 * Loads baked tiles into a Detour mesh and answers nearest-point, connectivity, path and ray
 * queries on it. fromTiles checks the tiles, hands them to Detour, sizes the query and its
 * buffers, then labels the connected islands. Queries check their input, snap points to polygons
 * through nearestPoly, and pass those polygons to Detour or to the island table. They are const
 * but share one Detour query and the same scratch buffers, so two must not run at once on one
 * mesh.
 */
#include "platform/engine/navigation/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/core/Log.h"
#include "platform/engine/navigation/NavDetourMath.h"
#include "platform/engine/navigation/NavGeometry.h"

namespace outpost {

namespace {

// A* keeps up to four nodes per polygon (one per side it is entered from across a tile edge);
// Detour indexes nodes with 16 bits. Larger meshes than this covers give partial routes.
constexpr int kMinQueryNodes = 2048;
constexpr int kMaxQueryNodes = 65535;
// Length of the polygon buffer that findPath and raycast share. A route crossing more polygons
// than this is cut off and reported as partial.
constexpr int kMaxPathPolys = 4096;
// Search boxes larger than this would make Detour walk millions of empty tile slots.
constexpr float kMaxSearchExtent = 1000.0f;
// The filter built in fromTiles lets queries touch just the polygons that carry this bit, so a
// tile baked without it would load but yield no hits.
constexpr unsigned short kWalkFlag = 1;

bool finitePoint(Vec3 p) {
  auto ok = [](float c) { return std::isfinite(c) && std::fabs(c) <= kNavWorldLimit; };
  return ok(p.x) && ok(p.y) && ok(p.z);
}

bool goodExtents(Vec3 e) {
  auto ok = [](float c) { return std::isfinite(c) && c >= 0 && c <= kMaxSearchExtent; };
  return ok(e.x) && ok(e.y) && ok(e.z);
}

// Takes two points so that path and ray queries check both ends at once; one-point callers pass
// the same point twice. `what` is the method name for the log.
bool checkQuery(const char* what, Vec3 a, Vec3 b, Vec3 extents) {
  if (finitePoint(a) && finitePoint(b) && goodExtents(extents)) return true;
  log::error(fmt::format("NavMesh::{}: position or search extents out of range", what));
  return false;
}

// The byte size Detour's addTile will carve out of a tile; a tile that disagrees would make it
// read past the end of the data.
std::size_t tileLayoutSize(const dtMeshHeader& h) {
  // Each section is rounded up to a multiple of 4 by itself, as Detour does, because rounding just
  // the total could give a different size.
  auto sized = [](std::size_t element, int count) {
    return static_cast<std::size_t>(
        dtAlign4(static_cast<int>(element * static_cast<std::size_t>(count))));
  };
  return sized(sizeof(dtMeshHeader), 1) + sized(sizeof(float) * 3, h.vertCount) +
         sized(sizeof(dtPoly), h.polyCount) + sized(sizeof(dtLink), h.maxLinkCount) +
         sized(sizeof(dtPolyDetail), h.detailMeshCount) +
         sized(sizeof(float) * 3, h.detailVertCount) + sized(4, h.detailTriCount) +
         sized(sizeof(dtBVNode), h.bvNodeCount) +
         sized(sizeof(dtOffMeshConnection), h.offMeshConCount);
}

std::string tileProblem(const std::vector<std::uint8_t>& data, int maxPolys) {
  if (data.size() < sizeof(dtMeshHeader)) return "shorter than its header";
  dtMeshHeader h;
  // Copied out because a byte buffer holds no dtMeshHeader object to read through a cast pointer.
  std::memcpy(&h, data.data(), sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return "not Detour tile data";
  // Counts are capped well below overflow of the size arithmetic.
  const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                        h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
  // At the cap of 4,194,304, a section of 12-byte vertices takes 50,331,648 bytes, well within the
  // int that dtAlign4 works on.
  for (int c : counts) {
    if (c < 0 || c > (1 << 22)) return "has a bad element count";
  }
  if (h.polyCount > maxPolys) return "has more polygons than the grid allows";
  if (tileLayoutSize(h) != data.size()) return "size does not match its header";
  return {};
}

}  // namespace

void NavMesh::MeshDeleter::operator()(dtNavMesh* m) const {
  dtFreeNavMesh(m);
}
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* q) const {
  dtFreeNavMeshQuery(q);
}

NavMesh::~NavMesh() = default;

// Returns null, with a logged reason, on any failure; the half-built mesh is then freed by its
// shared_ptr. Every tile is checked before Detour sees the first one.
std::shared_ptr<NavMesh> NavMesh::fromTiles(const TileGrid& grid,
                                            std::vector<std::vector<std::uint8_t>> tiles) {
  if (!finitePoint(grid.origin) || !std::isfinite(grid.tileSize) || grid.tileSize <= 0 ||
      grid.maxTiles < 1 || grid.maxTiles < static_cast<int>(tiles.size()) ||
      grid.maxPolysPerTile < 1) {
    log::error("NavMesh: tile grid does not fit its tiles");
    return nullptr;
  }
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (std::string why = tileProblem(tiles[i], grid.maxPolysPerTile); !why.empty()) {
      log::error(fmt::format("NavMesh: tile {} {}", i, why));
      return nullptr;
    }
  }

  std::shared_ptr<NavMesh> nav(new NavMesh());
  // Moved in before addTile takes their addresses, so the bytes Detour points at live in the
  // NavMesh itself. Resizing or replacing a tile's vector later would leave Detour with dangling
  // pointers.
  nav->tiles_ = std::move(tiles);
  nav->grid_ = grid;
  nav->mesh_.reset(dtAllocNavMesh());
  nav->query_.reset(dtAllocNavMeshQuery());
  nav->filter_ = std::make_unique<dtQueryFilter>();
  if (!nav->mesh_ || !nav->query_) {
    log::error("NavMesh: out of memory");
    return nullptr;
  }
  nav->filter_->setIncludeFlags(kWalkFlag);
  nav->filter_->setExcludeFlags(0);

  dtNavMeshParams params{};
  params.orig[0] = grid.origin.x;
  params.orig[1] = grid.origin.y;
  params.orig[2] = grid.origin.z;
  params.tileWidth = grid.tileSize;
  params.tileHeight = grid.tileSize;
  params.maxTiles = grid.maxTiles;
  params.maxPolys = grid.maxPolysPerTile;
  // Detour packs salt, tile and polygon into 32-bit references and refuses too few salt bits.
  if (dtStatusFailed(nav->mesh_->init(&params))) {
    log::error(fmt::format("NavMesh: {} tiles of up to {} polygons do not fit Detour's references",
                           grid.maxTiles, grid.maxPolysPerTile));
    return nullptr;
  }
  for (std::size_t i = 0; i < nav->tiles_.size(); ++i) {
    std::vector<std::uint8_t>& data = nav->tiles_[i];
    // Flags 0: the vectors own the bytes, Detour only points into them.
    if (dtStatusFailed(
            nav->mesh_->addTile(data.data(), static_cast<int>(data.size()), 0, 0, nullptr))) {
      log::error(fmt::format("NavMesh: tile {} does not fit the grid or repeats another", i));
      return nullptr;
    }
  }
  // Must follow the addTile loop, since polyCount() counts loaded tiles. 300 polygons ask for
  // 1,200 nodes and get 2,048; 5,000 get 20,000; 20,000 ask for 80,000 and get 65,535.
  const int nodes = std::clamp(4 * nav->polyCount(), kMinQueryNodes, kMaxQueryNodes);
  if (dtStatusFailed(nav->query_->init(nav->mesh_.get(), nodes))) {
    log::error("NavMesh: out of memory for queries");
    return nullptr;
  }
  nav->pathPolys_.resize(kMaxPathPolys);
  // Three floats per corner, with room for one corner per polygon plus two: 4,098 corners, or
  // 12,294 floats. findPath divides by 3 to get the corner limit back.
  nav->straight_.resize((kMaxPathPolys + 2) * 3);
  // Needs all tiles in place, because addTile is what links polygons across tile borders.
  nav->labelIslands();
  return nav;
}

int NavMesh::polyCount() const {
  int sum = 0;
  // The const reference picks Detour's public getTile; the non-const overload is private. Slots
  // without a tile have a null header and are skipped.
  const dtNavMesh& nav = *mesh_;
  for (int i = 0; i < nav.getMaxTiles(); ++i) {
    const dtMeshTile* tile = nav.getTile(i);
    if (tile && tile->header) sum += tile->header->polyCount;
  }
  return sum;
}

// Flood fill over polygon links: each polygon still unlabelled seeds a new island, and everything
// reached from it gets the same label. This makes connected() a comparison of two numbers instead
// of a path search.
void NavMesh::labelIslands() {
  const dtNavMesh& nav = *mesh_;
  // All tiles get their label rows before any filling starts, since a link can lead into a tile
  // with a higher index.
  islands_.assign(static_cast<std::size_t>(nav.getMaxTiles()), {});
  for (int i = 0; i < nav.getMaxTiles(); ++i) {
    const dtMeshTile* tile = nav.getTile(i);
    if (tile && tile->header) {
      islands_[static_cast<std::size_t>(i)].assign(
          static_cast<std::size_t>(tile->header->polyCount), kNoIsland);
    }
  }
  std::uint32_t next = 0;
  std::vector<dtPolyRef> open;
  for (int i = 0; i < nav.getMaxTiles(); ++i) {
    const dtMeshTile* tile = nav.getTile(i);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      std::uint32_t& seed = islands_[static_cast<std::size_t>(i)][static_cast<std::size_t>(p)];
      if (seed != kNoIsland) continue;
      const std::uint32_t label = next++;
      seed = label;
      // Counts the seed itself and keeps the size list in step with the labels, so
      // islandSizes_[label] belongs to that label.
      islandSizes_.push_back(1);
      open.push_back(nav.getPolyRefBase(tile) | static_cast<dtPolyRef>(p));
      while (!open.empty()) {
        const dtPolyRef ref = open.back();
        open.pop_back();
        const dtMeshTile* t = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusFailed(nav.getTileAndPolyByRef(ref, &t, &poly))) continue;
        // Links are chained by index within the tile that holds the polygon, so the walk uses
        // t->links even when the neighbour lies in another tile.
        for (unsigned int k = poly->firstLink; k != DT_NULL_LINK; k = t->links[k].next) {
          unsigned int salt = 0, it = 0, ip = 0;
          nav.decodePolyId(t->links[k].ref, salt, it, ip);
          if (it >= islands_.size() || ip >= islands_[it].size()) continue;
          if (islands_[it][ip] != kNoIsland) continue;
          // Labelled when pushed, not when popped. If A links to B and C, and B also links to C, C
          // is already marked when B is expanded and is neither pushed nor counted twice.
          islands_[it][ip] = label;
          ++islandSizes_.back();
          open.push_back(t->links[k].ref);
        }
      }
    }
  }
}

// Gives kNoIsland for a reference that is stale or outside the table. The validity check comes
// first because decoding accepts any bits.
std::uint32_t NavMesh::island(dtPolyRef ref) const {
  if (!mesh_->isValidPolyRef(ref)) return kNoIsland;
  unsigned int salt = 0, it = 0, ip = 0;
  mesh_->decodePolyId(ref, salt, it, ip);
  if (it >= islands_.size() || ip >= islands_[it].size()) return kNoIsland;
  return islands_[it][ip];
}

// A label beyond the table gives 0.
int NavMesh::islandPolyCount(std::uint32_t island) const {
  return island < islandSizes_.size() ? islandSizes_[island] : 0;
}

// Returns 0 and leaves `onMesh` untouched when nothing is found; `onMesh` may be null. Detour
// reports success even with an empty box, so the reference must be tested as well as the status.
dtPolyRef NavMesh::nearestPoly(Vec3 p, Vec3 extents, Vec3* onMesh) const {
  dtPolyRef ref = 0;
  const auto center = toDetour(p);
  const auto half = toDetour(extents);
  float nearest[3] = {p.x, p.y, p.z};
  if (dtStatusFailed(
          query_->findNearestPoly(center.data(), half.data(), filter_.get(), &ref, nearest))) {
    return 0;
  }
  if (!ref || !withinExtents(fromDetour(nearest), p, extents)) return 0;
  if (onMesh) *onMesh = fromDetour(nearest);
  return ref;
}

std::optional<Vec3> NavMesh::nearestPoint(Vec3 p, Vec3 searchExtents) const {
  if (!checkQuery("nearestPoint", p, p, searchExtents)) return std::nullopt;
  Vec3 onMesh;
  if (!nearestPoly(p, searchExtents, &onMesh)) return std::nullopt;
  return onMesh;
}

bool NavMesh::isOnMesh(Vec3 p, float tolerance) const {
  const float tol =
      std::isfinite(tolerance) ? std::clamp(tolerance, 0.01f, kMaxSearchExtent) : 0.01f;
  const Vec3 extents{tol, tol, tol};
  if (!checkQuery("isOnMesh", p, p, extents)) return false;
  Vec3 onMesh;
  // The search box reaches further at its corners than the tolerance does. With 0.5, a point off
  // by 0.4 on both x and z is in the box but 0.57 away, so the distance decides.
  return nearestPoly(p, extents, &onMesh) && distance(onMesh, p) <= tol;
}

bool NavMesh::connected(Vec3 a, Vec3 b, Vec3 searchExtents) const {
  if (!checkQuery("connected", a, b, searchExtents)) return false;
  const dtPolyRef ra = nearestPoly(a, searchExtents, nullptr);
  const dtPolyRef rb = nearestPoly(b, searchExtents, nullptr);
  return ra && rb && island(ra) == island(rb);
}

// Snaps both ends to the mesh, finds the chain of polygons between them, then pulls it tight into
// corners. Any failure returns `out` without corners and with its initial status.
NavPath NavMesh::findPath(Vec3 from, Vec3 to, Vec3 searchExtents) const {
  NavPath out;
  if (!checkQuery("findPath", from, to, searchExtents)) return out;
  Vec3 start, goal;
  const dtPolyRef startRef = nearestPoly(from, searchExtents, &start);
  const dtPolyRef goalRef = nearestPoly(to, searchExtents, &goal);
  if (!startRef || !goalRef) return out;

  int count = 0;
  const auto startPos = toDetour(start);
  const auto goalPos = toDetour(goal);
  const dtStatus found = query_->findPath(startRef, goalRef, startPos.data(), goalPos.data(),
                                          filter_.get(), pathPolys_.data(), &count, kMaxPathPolys);
  if (dtStatusFailed(found) || count <= 0) return out;
  // Both tests are needed: Detour flags a goal it could not reach, but a chain cut off by a full
  // buffer carries a different detail bit and shows up by its last polygon.
  const bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT) || pathPolys_[count - 1] != goalRef;
  auto end = goalPos;
  if (partial) {
    // The route stops short: end it at the closest point of the last polygon it reaches.
    float closest[3];
    if (dtStatusSucceed(
            query_->closestPointOnPoly(pathPolys_[count - 1], goalPos.data(), closest, nullptr))) {
      end = toDetour(fromDetour(closest));
    }
  }
  int corners = 0;
  const int maxCorners = static_cast<int>(straight_.size() / 3);
  if (dtStatusFailed(query_->findStraightPath(startPos.data(), end.data(), pathPolys_.data(), count,
                                              straight_.data(), nullptr, nullptr, &corners,
                                              maxCorners))) {
    return out;
  }
  out.corners.reserve(static_cast<std::size_t>(corners));
  for (int i = 0; i < corners; ++i) {
    const std::size_t k = static_cast<std::size_t>(i) * 3;
    out.corners.push_back(fromDetour(&straight_[k]));
  }
  out.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return out;
}

// nullopt means the way is clear. Bad input, a start off the mesh or a failed query counts as
// blocked at once: a hit at `from` with distance 0 and a zero normal, so callers cannot rely on a
// unit normal there.
std::optional<NavHit> NavMesh::raycast(Vec3 from, Vec3 to) const {
  const NavHit atStart{from, {}, 0.0f};
  if (!checkQuery("raycast", from, to, kNavSearchExtents)) return atStart;
  Vec3 start;
  const dtPolyRef startRef = nearestPoly(from, kNavSearchExtents, &start);
  if (!startRef) return atStart;
  // Detour casts across x and z, so the target's height is dropped and `t` is a fraction of the
  // horizontal distance.
  const Vec3 end{to.x, start.y, to.z};
  const auto startPos = toDetour(start);
  const auto endPos = toDetour(end);
  float t = 0;
  float normal[3] = {0, 0, 0};
  int visited = 0;
  if (dtStatusFailed(query_->raycast(startRef, startPos.data(), endPos.data(), filter_.get(), &t,
                                     normal, pathPolys_.data(), &visited, kMaxPathPolys))) {
    return atStart;
  }
  // Detour sets `t` to a huge value when the ray reaches its end without meeting an edge.
  if (t > 1.0f) return std::nullopt;
  // Walking from x 0 to x 10 with t 0.25 gives x 2.5, still at the start's height, and a distance
  // of 2.5.
  Vec3 hit = start + (end - start) * t;
  const auto hitPos = toDetour(hit);
  float height = 0;
  // The last polygon visited is the one holding the hit, so its surface gives the true height on a
  // slope. If that lookup fails, the start's height stays.
  if (visited > 0 &&
      dtStatusSucceed(query_->getPolyHeight(pathPolys_[visited - 1], hitPos.data(), &height))) {
    hit.y = height;
  }
  const float across = std::hypot(hit.x - start.x, hit.z - start.z);
  return NavHit{hit, fromDetour(normal), across};
}

}  // namespace outpost
