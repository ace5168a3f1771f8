/*
 * Turns the world's static solid colliders into a navmesh and steers the enlisted agents over it.
 * A scene load calls bake, which gathers geometry, builds or loads the mesh, puts a crowd on it
 * and has the enabled agents join. After that, afterFrame drives crowd and agents for as long as a
 * crowd exists. The agent list outlives both mesh and crowd, so agents carried over from one scene
 * can join the next one's crowd.
 */
#include "platform/engine/navigation/NavigationSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/navigation/NavAgent.h"
#include "platform/engine/navigation/NavMeshBuilder.h"
#include "platform/engine/navigation/NavMeshSettings.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/physics/SphereCollider.h"

namespace outpost {

namespace {
// A mirrored node has negative scale, while half extents and radii must stay positive.
Vec3 absolute(Vec3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Boxes go in as centre, half extents and rotation: size (2, 4, 1) under scale (1, -2, 1) gives
// half extents (1, 4, 0.5).
void addCollider(NavGeometry& g, const Collider& c) {
  const Node& n = c.node();
  const Vec3 s = absolute(n.lossyScale());
  const Quat r = n.rotation();
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    g.addBox({n.transformPoint(c.center), scale(box->size() * 0.5f, s), r});
  } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    // The baker knows boxes and triangles; a round prop blocks like the box around it.
    const float radius = sphere->radius() * std::max({s.x, s.y, s.z});
    g.addBox({n.transformPoint(c.center), {radius, radius, radius}, r});
  } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    const float radius = capsule->radius() * std::max(s.x, s.z);
    g.addBox({n.transformPoint(c.center), {radius, capsule->height() * 0.5f * s.y, radius}, r});
  } else if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
    const auto& v = mesh->vertices();
    const auto& idx = mesh->indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
      // A bad index ends this mesh only; triangles added before it stay in the geometry.
      if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) {
        log::error("navmesh: mesh collider on '" + c.object().path() + "' has a bad index");
        return;
      }
      // The centre is added before the transform, so the offset turns and scales with the node.
      g.addTriangle(n.transformPoint(v[idx[i]] + c.center),
                    n.transformPoint(v[idx[i + 1]] + c.center),
                    n.transformPoint(v[idx[i + 2]] + c.center));
    }
  }
}
}  // namespace

NavigationSystem& NavigationSystem::install(World& world, std::filesystem::path cacheDir) {
  // A system already installed keeps its own cache folder, and the one passed here is ignored.
  if (NavigationSystem* existing = world.system<NavigationSystem>()) return *existing;
  return world.addSystem<NavigationSystem>(std::move(cacheDir));
}

std::filesystem::path NavigationSystem::defaultCacheDir() {
  namespace fs = std::filesystem;
  // A relative path is skipped, since it would move the cache with the working directory.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && fs::path(data).is_absolute())
    return fs::path(data) / "outpost-strike" / "navmesh";
  if (const char* home = std::getenv("HOME"); home && fs::path(home).is_absolute())
    return fs::path(home) / ".local" / "share" / "outpost-strike" / "navmesh";
  std::error_code ec;
  return fs::temp_directory_path(ec) / "outpost-strike-navmesh";
}

NavGeometry NavigationSystem::collectGeometry(World& world) {
  NavGeometry g;
  for (Collider* c : world.findAll<Collider>())
    if (c->isStatic && !c->isTrigger && c->isActiveAndEnabled()) addCollider(g, *c);
  return g;
}

NavBakeSettings NavigationSystem::settingsFor(World& world) {
  if (NavMeshSettings* s = world.findFirst<NavMeshSettings>()) return s->bakeSettings();
  return {};
}

bool NavigationSystem::bake(World& world) {
  // Both go before anything can fail, so empty geometry or a failed bake leaves no stale navmesh
  // in use.
  dropCrowd();
  mesh_.reset();
  fromCache_ = false;
  const NavGeometry geometry = collectGeometry(world);
  if (geometry.empty()) return false;
  const NavBakeSettings settings = settingsFor(world);
  if (cacheDir_.empty()) {
    mesh_ = NavMeshBuilder::bake(geometry, settings);
  } else {
    NavBakeResult r = NavMeshBuilder::bakeCached(geometry, settings, cacheDir_);
    mesh_ = std::move(r.mesh);
    fromCache_ = r.fromCache;
  }
  if (!mesh_) return false;
  NavCrowdSettings crowdSettings;
  crowdSettings.maxAgentRadius = 2.0f;
  try {
    crowd_ = std::make_unique<NavCrowd>(mesh_, crowdSettings);
  } catch (const std::exception& e) {
    log::error(std::string("navigation: no crowd: ") + e.what());
    return false;
  }
  // Dropping the old crowd already advanced this once: epoch 4 became 5 there and is 6 now, so ids
  // from either earlier state no longer match.
  ++epoch_;
  // Iterates over a copy, because an agent enlisting while it joins could reallocate the list
  // under the loop.
  auto agents = agents_;
  for (auto& r : agents)
    if (NavAgent* a = r.get(); a && a->isActiveAndEnabled()) a->joinCrowd();
  return true;
}

void NavigationSystem::dropCrowd() {
  crowd_.reset();
  ++epoch_;
}

void NavigationSystem::enlist(NavAgent& agent) {
  // Keeps each agent in the list once; a duplicate would be moved twice a frame.
  for (auto& r : agents_)
    if (r.get() == &agent) return;
  agents_.emplace_back(&agent);
}

void NavigationSystem::discharge(NavAgent& agent) {
  // The place is emptied, not removed, so that a pass over the agents is not thrown out by an
  // agent that leaves during it; empty places go at the start of the next frame.
  for (auto& r : agents_)
    if (r.get() == &agent) r = {};
}

void NavigationSystem::sceneLoaded(World& world, Scene&) {
  bake(world);
}

void NavigationSystem::sceneUnloading(World&, Scene& scene) {
  // Agents of the persistent scene rejoin the next scene's crowd when it is baked.
  if (scene.index() < 0) return;
  dropCrowd();
  mesh_.reset();
}

// The order matters: agents first take in their nodes, then the crowd steps, then nodes are placed
// from the result. At zero dt the crowd stands still, but both passes over the agents still run.
void NavigationSystem::afterFrame(World& world) {
  if (!crowd_) return;
  std::erase_if(agents_, [](const Ref<NavAgent>& r) { return !r; });
  const float dt = world.time().dt;
  // Agents that join during a pass wait for the next frame.
  const std::size_t n = agents_.size();
  // Looked up by index each time, since an agent enlisting during the pass may reallocate the
  // list. Leaving only empties a place, so indices below n stay valid.
  for (std::size_t i = 0; i < n; ++i)
    if (NavAgent* a = agents_.at(i).get(); a && a->isActiveAndEnabled()) a->followNode();
  if (dt > 0) crowd_->update(dt);
  for (std::size_t i = 0; i < n; ++i)
    if (NavAgent* a = agents_.at(i).get(); a && a->isActiveAndEnabled()) a->placeNode(dt);
}

}  // namespace outpost
