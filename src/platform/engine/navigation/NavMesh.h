// A baked navmesh and the queries game code asks of it: paths, nearest walkable points, raycasts.
#pragma once

#include <DetourNavMesh.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/navigation/NavHit.h"
#include "platform/engine/navigation/NavPath.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace outpost {

// Half size of the box searched around a point for the mesh, in metres: a soldier's node may sit
// up to a body height above the floor, and a spawn point a little off the walkable edge.
inline constexpr Vec3 kNavSearchExtents{2.0f, 2.0f, 2.0f};

// Queries run on the game thread only: they share one Detour query object.
class NavMesh {
 public:
  // How tiles are laid out; what Detour needs to index them.
  struct TileGrid {
    Vec3 origin;              // metres, the minimum corner of tile (0, 0)
    float tileSize = 0;       // metres per tile edge [> 0]
    int maxTiles = 0;         // [>= number of tiles]
    int maxPolysPerTile = 0;  // [>= polygons in the fullest tile]
  };
  static constexpr std::uint32_t kNoIsland = 0xffffffffu;

  // Takes Detour tile data as written by dtCreateNavMeshData. Logs and returns nullptr when a tile
  // is malformed or does not fit the grid.
  static std::shared_ptr<NavMesh> fromTiles(const TileGrid& grid,
                                            std::vector<std::vector<std::uint8_t>> tiles);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // The closest walkable point within `searchExtents` (half size, metres) of `p`.
  std::optional<Vec3> nearestPoint(Vec3 p, Vec3 searchExtents = kNavSearchExtents) const;
  // True when the walkable surface passes within `tolerance` metres of `p` [>= 0.01].
  bool isOnMesh(Vec3 p, float tolerance = 0.1f) const;
  // Ends are snapped onto the mesh within `searchExtents` first.
  NavPath findPath(Vec3 from, Vec3 to, Vec3 searchExtents = kNavSearchExtents) const;
  // True when a walker at `a` can get to `b` at all (same connected piece of mesh).
  bool connected(Vec3 a, Vec3 b, Vec3 searchExtents = kNavSearchExtents) const;
  // Walks straight from `from` towards `to` over the surface; the hit where the walkable area ends
  // first, or nothing when the whole line is walkable. A start off the mesh is a hit at the start.
  std::optional<NavHit> raycast(Vec3 from, Vec3 to) const;

  int tileCount() const { return static_cast<int>(tiles_.size()); }
  int polyCount() const;
  const TileGrid& grid() const { return grid_; }
  // Detour tile data, for the cache writer.
  const std::vector<std::vector<std::uint8_t>>& tiles() const { return tiles_; }

  // For NavCrowd, which drives Detour directly.
  dtNavMesh* detour() { return mesh_.get(); }
  // Which connected piece of the mesh a polygon belongs to, or kNoIsland for a bad reference.
  std::uint32_t island(dtPolyRef ref) const;
  // Polygons in an island; 0 for kNoIsland or an unknown label.
  int islandPolyCount(std::uint32_t island) const;
  const dtQueryFilter& filter() const { return *filter_; }

 private:
  struct MeshDeleter {
    void operator()(dtNavMesh* m) const;
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const;
  };
  NavMesh() = default;
  void labelIslands();
  // The nearest polygon and the point on it; 0 when none is within the extents.
  dtPolyRef nearestPoly(Vec3 p, Vec3 extents, Vec3* onMesh) const;

  // Declared before the Detour objects, which point into it and must go first.
  std::vector<std::vector<std::uint8_t>> tiles_;
  TileGrid grid_;
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  std::unique_ptr<dtQueryFilter> filter_;
  std::vector<std::vector<std::uint32_t>> islands_;  // [tile index][polygon index]
  std::vector<int> islandSizes_;                     // [island] polygons
  mutable std::vector<dtPolyRef> pathPolys_;         // scratch for findPath
  mutable std::vector<float> straight_;              // scratch for findPath, x,y,z triples
};

}  // namespace outpost
