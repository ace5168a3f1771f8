// What a cached bake hands back: the mesh, and whether it came off disk.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/engine/navigation/NavMesh.h"

namespace outpost {

struct NavBakeResult {
  std::shared_ptr<NavMesh> mesh;    // nullptr when the geometry or settings could not be baked
  bool fromCache = false;           // loaded from `cacheFile` rather than baked
  std::filesystem::path cacheFile;  // where this bake is kept
};

}  // namespace outpost
