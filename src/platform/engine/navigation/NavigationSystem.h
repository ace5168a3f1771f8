// The scene's navigation as the engine runs it: bakes the navmesh from the static colliders when
// a scene loads (through the disk cache), owns the crowd, and moves the agents each frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/engine/core/World.h"
#include "platform/engine/navigation/NavBakeSettings.h"
#include "platform/engine/navigation/NavCrowd.h"
#include "platform/engine/navigation/NavGeometry.h"
#include "platform/engine/navigation/NavMesh.h"

namespace outpost {

class NavAgent;

class NavigationSystem : public WorldSystem {
 public:
  // Where baked meshes are kept: `cacheDir`, or with an empty path none at all.
  static NavigationSystem& install(World& world,
                                   std::filesystem::path cacheDir = defaultCacheDir());
  // The world's navigation system, or null.
  static NavigationSystem* of(World& world) { return world.system<NavigationSystem>(); }
  // $XDG_DATA_HOME/outpost-strike/navmesh, else ~/.local/share/outpost-strike/navmesh, else a
  // folder in the system's temporary folder.
  static std::filesystem::path defaultCacheDir();

  explicit NavigationSystem(std::filesystem::path cacheDir) : cacheDir_(std::move(cacheDir)) {}

  // Bakes (or loads) the navmesh of what the world holds now and puts every enabled agent on
  // it. Runs by itself when a scene loads; scenes built in code call it once they are built.
  // False when there is nothing to bake or the bake failed; the scene then has no navmesh.
  bool bake(World& world);
  // The static, solid colliders of the active and persistent scenes as the baker sees them.
  static NavGeometry collectGeometry(World& world);
  // The scene's NavMeshSettings, or the defaults.
  static NavBakeSettings settingsFor(World& world);

  const std::shared_ptr<NavMesh>& mesh() const { return mesh_; }
  NavCrowd* crowd() { return crowd_.get(); }
  const NavCrowd* crowd() const { return crowd_.get(); }
  // Changes each time the crowd is replaced, so agents can tell their id is stale.
  std::uint64_t crowdEpoch() const { return epoch_; }
  bool lastBakeFromCache() const { return fromCache_; }
  const std::filesystem::path& cacheDir() const { return cacheDir_; }

  // Used by NavAgent.
  void enlist(NavAgent& agent);
  void discharge(NavAgent& agent);

  void sceneLoaded(World& world, Scene& scene) override;
  void sceneUnloading(World& world, Scene& scene) override;
  void afterFrame(World& world) override;

 private:
  void dropCrowd();

  std::filesystem::path cacheDir_;
  std::shared_ptr<NavMesh> mesh_;
  std::unique_ptr<NavCrowd> crowd_;
  std::uint64_t epoch_ = 0;
  bool fromCache_ = false;
  std::vector<Ref<NavAgent>> agents_;
};

}  // namespace outpost
