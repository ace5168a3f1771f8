// Bakes a tiled navmesh from static level geometry with Recast, optionally through a disk cache.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/engine/navigation/NavBakeResult.h"
#include "platform/engine/navigation/NavBakeSettings.h"
#include "platform/engine/navigation/NavGeometry.h"
#include "platform/engine/navigation/NavMesh.h"

namespace outpost {

class NavMeshBuilder {
 public:
  // nullptr (with one logged error) when the geometry or settings are unusable. Geometry with
  // nothing walkable gives a mesh without polygons.
  static std::shared_ptr<NavMesh> bake(const NavGeometry& geometry,
                                       const NavBakeSettings& settings = {});
  // Loads the mesh cached in `cacheDir` for exactly this geometry and these settings; otherwise
  // bakes and stores it there. A damaged cache file is reported and baked over; failing to write
  // the cache is reported and the baked mesh is still returned.
  static NavBakeResult bakeCached(const NavGeometry& geometry, const NavBakeSettings& settings,
                                  const std::filesystem::path& cacheDir);
};

}  // namespace outpost
