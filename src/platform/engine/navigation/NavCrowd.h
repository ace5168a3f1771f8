// Moves many agents over one NavMesh with DetourCrowd: route planning, steering, avoidance,
// braking and arrival, with no agent left standing inside another however many press together.
// Game thread only. Calls with an id that names no agent of this crowd (never added, or removed)
// throw std::out_of_range.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/core/Math.h"
#include "platform/engine/navigation/NavAgentId.h"
#include "platform/engine/navigation/NavAgentParams.h"
#include "platform/engine/navigation/NavCrowdSettings.h"
#include "platform/engine/navigation/NavMesh.h"
#include "platform/engine/navigation/NavSpacing.h"

class dtCrowd;
class dtNavMeshQuery;
class dtPathCorridor;
struct dtCrowdAgent;

namespace outpost {

class NavCrowd {
 public:
  // Throws std::invalid_argument for a null mesh or settings out of their limits, and
  // std::runtime_error when Detour cannot allocate the crowd.
  explicit NavCrowd(std::shared_ptr<NavMesh> mesh, const NavCrowdSettings& settings = {});
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // Places an agent on the closest mesh point within the search extents. Far from the mesh it is
  // still added, at `position` with isOnMesh() false, until a warp brings it onto the mesh.
  // Returns an invalid id (and logs) when the crowd is full or the params are out of limits.
  NavAgentId add(Vec3 position, const NavAgentParams& params = {});
  void remove(NavAgentId id);
  bool contains(NavAgentId id) const;
  int agentCount() const { return count_; }
  int maxAgents() const { return static_cast<int>(agents_.size()); }

  // Advances every agent by `dt` seconds of game time [>= 0; 0 does nothing].
  void update(float dt);

  bool isOnMesh(NavAgentId id) const;
  // Heads for the mesh point closest to `point`. False, changing nothing, when the agent is off the
  // mesh, or no mesh within the search extents of `point` can be walked to from where it stands.
  // The route is planned over the next updates (DetourCrowd queues requests).
  bool setDestination(NavAgentId id, Vec3 point);
  // Forgets the destination; the agent brakes to a halt.
  void resetPath(NavAgentId id);
  // The on-mesh point the agent is heading for, if any.
  std::optional<Vec3> destination(NavAgentId id) const;
  // A stopped agent keeps its destination and route but brakes and stands until released.
  void setStopped(NavAgentId id, bool stopped);
  bool isStopped(NavAgentId id) const;
  bool pathPending(NavAgentId id) const;  // destination set, route not planned yet
  bool hasPath(NavAgentId id) const;      // following a planned route, not yet arrived
  // Came within its stopping distance of the destination, or within two body widths of that and
  // has been held there a second by agents in the way. Stays true until the next destination.
  bool hasArrived(NavAgentId id) const;
  // Metres along the route to the destination; 0 without one or once arrived, infinity while the
  // route is still pending.
  float remainingDistance(NavAgentId id) const;
  // Puts the agent on the closest mesh point to `point` at once, standing, without a destination.
  // False, changing nothing, when no mesh lies within the search extents of `point`.
  bool warp(NavAgentId id, Vec3 point);

  Vec3 position(NavAgentId id) const;  // metres, world space; on the mesh when isOnMesh()
  Vec3 velocity(NavAgentId id) const;  // metres per second
  const NavAgentParams& params(NavAgentId id) const;
  // False, changing nothing, with a logged error, when a value is out of its limits.
  bool setParams(NavAgentId id, const NavAgentParams& params);
  bool setSpeed(NavAgentId id, float maxSpeed);
  bool setAcceleration(NavAgentId id, float acceleration);

  const NavMesh& mesh() const { return *mesh_; }
  const NavCrowdSettings& settings() const { return settings_; }

 private:
  struct CrowdDeleter {
    void operator()(dtCrowd* c) const;
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const;
  };
  struct CorridorDeleter {
    void operator()(dtPathCorridor* c) const;
  };
  // What we track beside Detour's slot of the same index.
  struct Agent {
    bool alive = false;
    std::uint32_t generation = 0;
    NavAgentParams params;  // as the game asked; Detour's own speed is lowered to brake and stop
    bool stopped = false;
    bool arrived = false;
    bool routed = false;    // a route has been planned for this destination
    bool onLeg = false;     // Detour's target is a waypoint short of the destination
    float closest = 0;      // metres: nearest it has come to the goal on the final approach
    float stalledTime = 0;  // seconds since it last got closer to the goal
    std::optional<Vec3> destination;  // metres, on the mesh
    dtPolyRef destinationRef = 0;     // Detour polygon of the destination
    // The whole route last found to a destination within one leg, from the agent to it, while
    // routeKnown. Only a witness of how long the way is: Detour plans the route walked.
    std::unique_ptr<dtPathCorridor, CorridorDeleter> route;
    bool routeKnown = false;
  };

  Agent& checked(NavAgentId id);
  const Agent& checked(NavAgentId id) const;
  dtCrowdAgent& detourAgent(int slot) const;
  // Detour's steering for the next update: zero speed when stopped, the braking curve and no
  // separation near the goal; and the arrival check.
  void steer(int slot, float dt);
  void arrive(int slot);
  // Whether Detour is walking the agent along a whole route to its target, or searching one.
  static bool followingRoute(const dtCrowdAgent& ag);
  void chooseAvoidance(int slot);
  // Parts agents that Detour left standing inside one another.
  void keepApart();
  // Hands Detour the goal, or for a long route a waypoint on the way to it. False, changing
  // nothing, when no route can be planned.
  bool planLeg(int slot, dtPolyRef goalRef, Vec3 goal);
  // Whether the route last found, taken along with the agent and on to `goal` as Detour moves a
  // corridor's ends, still reaches `goal` within one leg: then a search of the whole way would
  // only say so again. Forgets the route when it no longer does.
  bool knownWithinLeg(int slot, dtPolyRef goalRef, Vec3 goal);
  // Keeps the route just found to `goal` (routePolys_, `count` polygons) as the agent's witness.
  void keepRoute(int slot, Vec3 goal, int count);
  // Metres left along the route; once past `enough`, a cheaper lower bound may be returned.
  float distanceToGoal(const dtCrowdAgent& agent, float enough) const;
  float routeLength(const dtCrowdAgent& agent) const;
  dtPolyRef nearestPoly(Vec3 p, Vec3* onMesh) const;

  std::shared_ptr<NavMesh> mesh_;
  NavCrowdSettings settings_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> planner_;  // for the legs of long routes
  std::vector<dtPolyRef> routePolys_;                      // scratch for planLeg
  std::vector<Agent> agents_;                              // [slot]
  int count_ = 0;
  mutable std::vector<float> route_;  // scratch for routeLength, x,y,z triples
  NavSpacing spacing_;
  std::vector<NavSpacing::Body> bodies_;  // scratch for keepApart
};

}  // namespace outpost
