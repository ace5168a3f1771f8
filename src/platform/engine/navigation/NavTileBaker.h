// Runs Recast over one tile of a level: voxelise, filter, carve out box interiors, and pack the
// walkable surface as Detour tile data.
#pragma once

#include <Recast.h>

#include <cstdint>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/navigation/NavBakeSettings.h"
#include "platform/engine/navigation/NavBox.h"

namespace outpost {

// Bump whenever a change here changes the baked result: cached meshes of older bakes then miss.
inline constexpr std::uint32_t kNavBakeVersion = 1;

class NavTileBaker {
 public:
  // The level flattened for Recast; shared read-only by every tile and every bake thread.
  struct Level {
    std::vector<float> vertices;       // x, y, z triples, metres
    std::vector<int> triangles;        // index triples into vertices
    std::vector<unsigned char> areas;  // per triangle: RC_WALKABLE_AREA or RC_NULL_AREA
    std::vector<NavBox> boxes;         // solids whose insides are carved out
    Vec3 boundsMin, boundsMax;         // metres, around every triangle
  };
  // What reaches into one tile (its border included).
  struct TileInput {
    int x = 0, z = 0;            // tile coordinates from the level's minimum corner
    std::vector<int> triangles;  // indices into Level::areas
    std::vector<int> boxes;      // indices into Level::boxes
  };

  NavTileBaker(const Level& level, const NavBakeSettings& settings);

  // Detour tile data, or empty when nothing in the tile is walkable. Sets `failed` (and logs) when
  // Recast or Detour gives up.
  std::vector<std::uint8_t> bake(const TileInput& input, bool& failed) const;

  float tileWorldSize() const { return static_cast<float>(config_.tileSize) * config_.cs; }
  // Metres of neighbouring geometry each tile reads beyond its edges, so walls across a tile edge
  // still push the walkable area back.
  float borderWorldSize() const { return static_cast<float>(config_.borderSize) * config_.cs; }

 private:
  void carveBox(const NavBox& box, rcCompactHeightfield& chf) const;

  const Level& level_;
  NavBakeSettings settings_;
  rcConfig config_{};  // shared by all tiles; bounds are filled in per tile
};

}  // namespace outpost
