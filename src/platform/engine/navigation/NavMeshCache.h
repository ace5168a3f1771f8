// Keeps baked navmeshes on disk, named by a hash of everything that went into the bake, so an
// unchanged level loads instead of baking again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/engine/navigation/NavBakeSettings.h"
#include "platform/engine/navigation/NavGeometry.h"
#include "platform/engine/navigation/NavMesh.h"

namespace outpost {

class NavMeshCache {
 public:
  // Changes with any input or setting that changes the baked mesh, and with the file format.
  static std::uint64_t key(const NavGeometry& geometry, const NavBakeSettings& settings);
  static std::filesystem::path fileFor(const std::filesystem::path& dir, std::uint64_t key);
  // The mesh stored in `file` under `key`; nullptr when the file is missing, or (with a logged
  // warning) unreadable, damaged or written for another key.
  static std::shared_ptr<NavMesh> load(const std::filesystem::path& file, std::uint64_t key);
  // Writes a temporary file beside `file` and renames it over, so readers never see half a file.
  // False, with a logged warning, when the disk refuses.
  static bool store(const std::filesystem::path& file, std::uint64_t key, const NavMesh& mesh);
};

}  // namespace outpost
