#include "platform/engine/navigation/NavTileBaker.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <string_view>

#include "platform/engine/core/Log.h"

namespace outpost {

namespace {

constexpr unsigned short kWalkFlag = 1;

// Passes Recast's own complaints ("too many vertices", ...) to our log.
class RecastLog : public rcContext {
 public:
  explicit RecastLog(int tileX, int tileZ) : rcContext(true), x_(tileX), z_(tileZ) {}

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_PROGRESS || len <= 0) return;
    const auto text = fmt::format("Recast, tile ({}, {}): {}", x_, z_,
                                  std::string_view(msg, static_cast<std::size_t>(len)));
    category == RC_LOG_ERROR ? log::error(text) : log::warning(text);
  }

 private:
  int x_, z_;
};

struct RecastFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

int cellsFor(float metres, float cell) {
  return static_cast<int>(std::ceil(metres / cell - 1e-4f));
}

// Cell column holding world coordinate `v`, clamped into [0, cells - 1].
int cellIndex(float v, float origin, float cell, int cells) {
  const float c = std::clamp((v - origin) / cell, 0.0f, static_cast<float>(cells - 1));
  return static_cast<int>(c);
}

}  // namespace

NavTileBaker::NavTileBaker(const Level& level, const NavBakeSettings& settings)
    : level_(level), settings_(settings) {
  rcConfig& c = config_;
  c.cs = settings.cellSize;
  c.ch = settings.cellHeight;
  c.walkableSlopeAngle = settings.maxSlope;
  c.walkableHeight = cellsFor(settings.agentHeight, c.ch);
  c.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / c.ch + 1e-4f));
  c.walkableRadius = cellsFor(settings.agentRadius, c.cs);
  c.maxEdgeLen = static_cast<int>(settings.maxEdgeLength / c.cs);
  c.maxSimplificationError = settings.maxEdgeError;
  c.minRegionArea = static_cast<int>(settings.minRegionArea / (c.cs * c.cs));
  c.mergeRegionArea = static_cast<int>(settings.mergeRegionArea / (c.cs * c.cs));
  c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  c.detailSampleDist = settings.detailSampleDistance;
  c.detailSampleMaxError = settings.detailMaxError;
  c.tileSize = static_cast<int>(std::lround(settings.tileSize / c.cs));
  // Recast's own advice: the erosion radius plus a few cells for the region and contour passes.
  c.borderSize = c.walkableRadius + 3;
  c.width = c.tileSize + c.borderSize * 2;
  c.height = c.tileSize + c.borderSize * 2;
}

std::vector<std::uint8_t> NavTileBaker::bake(const TileInput& input, bool& failed) const {
  rcConfig cfg = config_;
  const float tile = tileWorldSize(), border = borderWorldSize();
  cfg.bmin[0] = level_.boundsMin.x + static_cast<float>(input.x) * tile - border;
  // Recast rounds span tops up and never to zero height, so a floor lying exactly on a voxel
  // boundary comes out a whole cell high. Starting the grid just under a cell below the lowest
  // floor puts every surface a whole number of cells above it (most level geometry) within a
  // millimetre of where it really is.
  cfg.bmin[1] = level_.boundsMin.y - 0.99f * cfg.ch;
  cfg.bmin[2] = level_.boundsMin.z + static_cast<float>(input.z) * tile - border;
  cfg.bmax[0] = level_.boundsMin.x + static_cast<float>(input.x + 1) * tile + border;
  cfg.bmax[1] = level_.boundsMax.y;
  cfg.bmax[2] = level_.boundsMin.z + static_cast<float>(input.z + 1) * tile + border;

  RecastLog ctx(input.x, input.z);
  auto fail = [&](const char* step) {
    log::error(fmt::format("NavMeshBuilder: tile ({}, {}) failed to {}", input.x, input.z, step));
    failed = true;
    return std::vector<std::uint8_t>{};
  };

  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    return fail("allocate its heightfield");
  }
  const float* v = level_.vertices.data();
  for (int t : input.triangles) {
    const std::size_t at = static_cast<std::size_t>(t) * 3;
    const float* a = v + static_cast<std::size_t>(level_.triangles.at(at)) * 3;
    const float* b = v + static_cast<std::size_t>(level_.triangles.at(at + 1)) * 3;
    const float* c = v + static_cast<std::size_t>(level_.triangles.at(at + 2)) * 3;
    if (!rcRasterizeTriangle(&ctx, a, b, c, level_.areas.at(static_cast<std::size_t>(t)), *solid,
                             cfg.walkableClimb)) {
      return fail("rasterise its triangles");
    }
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    return fail("compact its heightfield");
  }
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
    return fail("erode by the agent radius");
  for (int b : input.boxes) carveBox(level_.boxes.at(static_cast<std::size_t>(b)), *chf);

  if (!rcBuildDistanceField(&ctx, *chf)) return fail("build its distance field");
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return fail("build regions");
  }
  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return fail("trace contours");
  }
  if (contours->nconts == 0) return {};
  RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
    return fail("build polygons");
  }
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist,
                                        cfg.detailSampleMaxError, *detail)) {
    return fail("build the height detail");
  }
  if (polys->npolys == 0) return {};
  // Detour indexes tile vertices with 16 bits.
  if (polys->nverts >= 0xffff) return fail("stay under 65535 vertices (use smaller tiles)");
  for (int i = 0; i < polys->npolys; ++i) {
    polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
  }

  dtNavMeshCreateParams p{};
  p.verts = polys->verts;
  p.vertCount = polys->nverts;
  p.polys = polys->polys;
  p.polyAreas = polys->areas;
  p.polyFlags = polys->flags;
  p.polyCount = polys->npolys;
  p.nvp = polys->nvp;
  p.detailMeshes = detail->meshes;
  p.detailVerts = detail->verts;
  p.detailVertsCount = detail->nverts;
  p.detailTris = detail->tris;
  p.detailTriCount = detail->ntris;
  p.walkableHeight = settings_.agentHeight;
  p.walkableRadius = settings_.agentRadius;
  p.walkableClimb = settings_.maxClimb;
  p.tileX = input.x;
  p.tileY = input.z;
  p.tileLayer = 0;
  rcVcopy(p.bmin, polys->bmin);
  rcVcopy(p.bmax, polys->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size) || !data || size <= 0) {
    dtFree(data);
    return fail("pack Detour tile data");
  }
  std::vector<std::uint8_t> out(data, data + size);
  dtFree(data);
  return out;
}

// Recast rasterises surfaces, so the floor inside a closed box sees only the lid far above and
// would become a walkable island. Any span whose floor lies inside the box is taken out; the lid
// stays walkable, and so does anything under a box raised off the ground.
void NavTileBaker::carveBox(const NavBox& box, rcCompactHeightfield& chf) const {
  if (chf.width <= 0 || chf.height <= 0) return;
  Vec3 lo = box.center, hi = box.center;
  for (Vec3 c : box.corners()) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
  }
  const float cs = chf.cs, ch = chf.ch;
  if (hi.x < chf.bmin[0] || lo.x > chf.bmax[0] || hi.z < chf.bmin[2] || lo.z > chf.bmax[2]) return;
  const int x0 = cellIndex(lo.x, chf.bmin[0], cs, chf.width);
  const int x1 = cellIndex(hi.x, chf.bmin[0], cs, chf.width);
  const int z0 = cellIndex(lo.z, chf.bmin[2], cs, chf.height);
  const int z1 = cellIndex(hi.z, chf.bmin[2], cs, chf.height);
  // Span floors are rounded up onto the voxel grid: the lid sits at or above the top face, the
  // ground under a box resting on it less than a cell above its bottom face. So a point just above
  // a span's floor is inside the box exactly for the spans that must go, whatever the box's
  // rotation.
  const float lift = 0.5f * ch;
  const Vec3 h = box.halfExtents;
  const Quat toLocal = box.rotation.normalized().conjugate();
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      const rcCompactCell& cell = chf.cells[x + z * chf.width];
      const int end = static_cast<int>(cell.index + cell.count);
      for (int i = static_cast<int>(cell.index); i < end; ++i) {
        if (chf.areas[i] == RC_NULL_AREA) continue;
        const Vec3 above{chf.bmin[0] + (static_cast<float>(x) + 0.5f) * cs,
                         chf.bmin[1] + static_cast<float>(chf.spans[i].y) * ch + lift,
                         chf.bmin[2] + (static_cast<float>(z) + 0.5f) * cs};
        const Vec3 local = toLocal * (above - box.center);
        if (std::fabs(local.x) < h.x && std::fabs(local.y) < h.y && std::fabs(local.z) < h.z) {
          chf.areas[i] = RC_NULL_AREA;
        }
      }
    }
  }
}

}  // namespace outpost
