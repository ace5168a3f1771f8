#include "platform/engine/navigation/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/engine/core/Log.h"
#include "platform/engine/navigation/NavDetourMath.h"
#include "platform/engine/navigation/NavGeometry.h"

namespace outpost {

namespace {

// Close enough to count as at the goal when the stopping distance is zero: Detour slows agents in
// proportion to the distance left, so they would otherwise creep towards it for ever.
constexpr float kArriveTolerance = 0.05f;
// An agent within two body widths (four radii) of its goal that gains less than kProgress metres
// on it in kStalledTime seconds is pressed against others standing there, and counts as arrived.
constexpr float kProgress = 0.01f;
constexpr float kStalledTime = 1.0f;
constexpr int kMaxCrowd = 1 << 16;
// DetourCrowd asserts (and so aborts the game) when a route it merges reaches the 256 polygons
// its corridors hold. A leg of 128, plus its 32-polygon first search and the corridor it already
// has, stays well clear.
constexpr int kLegPolys = 128;
constexpr int kMaxRoutePolys = 4096;
// Metres before a waypoint at which the next leg is handed over: beyond Detour's slow-down near
// the end of a route, so the agent walks through without easing off.
constexpr float kLegHandover = 6.0f;
constexpr float kMaxExtent = 1000.0f;
// Metres a corridor end slid along the mesh may fall short of where it was sent and still count
// as there: Detour puts it exactly there unless a wall stops it.
constexpr float kSlidThere = 0.001f;

struct AvoidancePreset {
  unsigned char divisions, rings, depth;
};
// Sampling patterns from cheap to thorough; quality q uses Detour's avoidance slot q - 1.
constexpr AvoidancePreset kAvoidance[3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}};

void setFlag(dtCrowdAgent& ag, unsigned char flag, bool on) {
  if (on) {
    ag.params.updateFlags |= flag;
  } else {
    ag.params.updateFlags &= static_cast<unsigned char>(~flag);
  }
}

bool finitePoint(Vec3 p) {
  auto ok = [](float c) { return std::isfinite(c) && std::fabs(c) <= kNavWorldLimit; };
  return ok(p.x) && ok(p.y) && ok(p.z);
}

std::string paramsProblem(const NavAgentParams& p, float maxRadius) {
  auto ok = [](float v, float lo) { return std::isfinite(v) && v >= lo; };
  if (!ok(p.radius, 0) || p.radius <= 0 || p.radius > maxRadius) {
    return fmt::format("radius {} is not in (0, {}]", p.radius, maxRadius);
  }
  if (!ok(p.height, 0) || p.height <= 0) return fmt::format("height {} is not > 0", p.height);
  if (!ok(p.maxSpeed, 0)) return fmt::format("speed {} is not >= 0", p.maxSpeed);
  if (!ok(p.acceleration, 0)) return fmt::format("acceleration {} is not >= 0", p.acceleration);
  if (!ok(p.separationWeight, 0)) {
    return fmt::format("separation weight {} is not >= 0", p.separationWeight);
  }
  if (!ok(p.stoppingDistance, 0)) {
    return fmt::format("stopping distance {} is not >= 0", p.stoppingDistance);
  }
  if (p.avoidanceQuality < 0 || p.avoidanceQuality > 3) {
    return fmt::format("avoidance quality {} is not 0..3", p.avoidanceQuality);
  }
  return {};
}

dtCrowdAgentParams toDetour(const NavAgentParams& p, float speed) {
  dtCrowdAgentParams d{};
  d.radius = p.radius;
  d.height = p.height;
  d.maxAcceleration = p.acceleration;
  d.maxSpeed = speed;
  // Detour's suggested ranges: neighbours within a dozen radii, shortcuts within thirty.
  d.collisionQueryRange = p.radius * 12.0f;
  d.pathOptimizationRange = p.radius * 30.0f;
  d.separationWeight = p.separationWeight;
  d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (p.separationWeight > 0) d.updateFlags |= DT_CROWD_SEPARATION;
  if (p.avoidanceQuality > 0) {
    d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    d.obstacleAvoidanceType = static_cast<unsigned char>(p.avoidanceQuality - 1);
  }
  d.queryFilterType = 0;
  d.userData = nullptr;
  return d;
}

}  // namespace

void NavCrowd::CrowdDeleter::operator()(dtCrowd* c) const {
  dtFreeCrowd(c);
}
void NavCrowd::QueryDeleter::operator()(dtNavMeshQuery* q) const {
  dtFreeNavMeshQuery(q);
}
void NavCrowd::CorridorDeleter::operator()(dtPathCorridor* c) const {
  delete c;
}

NavCrowd::NavCrowd(std::shared_ptr<NavMesh> mesh, const NavCrowdSettings& settings)
    : mesh_(std::move(mesh)), settings_(settings) {
  if (!mesh_) throw std::invalid_argument("NavCrowd: no mesh");
  if (settings.maxAgents < 1 || settings.maxAgents > kMaxCrowd) {
    throw std::invalid_argument(
        fmt::format("NavCrowd: {} agents is not 1..{}", settings.maxAgents, kMaxCrowd));
  }
  if (!std::isfinite(settings.maxAgentRadius) || settings.maxAgentRadius <= 0 ||
      settings.maxAgentRadius > 100) {
    throw std::invalid_argument("NavCrowd: max agent radius is not in (0, 100] m");
  }
  const Vec3 e = settings.searchExtents;
  for (float c : {e.x, e.y, e.z}) {
    if (!std::isfinite(c) || c < 0 || c > kMaxExtent) {
      throw std::invalid_argument("NavCrowd: search extents are not 0..1000 m");
    }
  }
  crowd_.reset(dtAllocCrowd());
  if (!crowd_ || !crowd_->init(settings.maxAgents, settings.maxAgentRadius, mesh_->detour())) {
    throw std::runtime_error(
        fmt::format("NavCrowd: Detour could not make a crowd of {}", settings.maxAgents));
  }
  for (int q = 0; q < 3; ++q) {
    dtObstacleAvoidanceParams p = *crowd_->getObstacleAvoidanceParams(q);
    p.velBias = 0.5f;
    p.adaptiveDivs = kAvoidance[q].divisions;
    p.adaptiveRings = kAvoidance[q].rings;
    p.adaptiveDepth = kAvoidance[q].depth;
    crowd_->setObstacleAvoidanceParams(q, &p);
  }
  *crowd_->getEditableFilter(0) = mesh_->filter();
  planner_.reset(dtAllocNavMeshQuery());
  const int nodes = std::clamp(4 * mesh_->polyCount(), 2048, 65535);
  if (!planner_ || dtStatusFailed(planner_->init(mesh_->detour(), nodes))) {
    throw std::runtime_error("NavCrowd: Detour could not make a route planner");
  }
  routePolys_.resize(kMaxRoutePolys);
  agents_.resize(static_cast<std::size_t>(settings.maxAgents));
}

NavCrowd::~NavCrowd() = default;

NavCrowd::Agent& NavCrowd::checked(NavAgentId id) {
  return const_cast<Agent&>(std::as_const(*this).checked(id));
}

const NavCrowd::Agent& NavCrowd::checked(NavAgentId id) const {
  if (!contains(id)) {
    throw std::out_of_range(fmt::format("NavCrowd: no agent {}/{}", id.slot, id.generation));
  }
  return agents_[static_cast<std::size_t>(id.slot)];
}

bool NavCrowd::contains(NavAgentId id) const {
  if (id.slot < 0 || static_cast<std::size_t>(id.slot) >= agents_.size()) return false;
  const Agent& a = agents_[static_cast<std::size_t>(id.slot)];
  return a.alive && a.generation == id.generation;
}

dtCrowdAgent& NavCrowd::detourAgent(int slot) const {
  dtCrowdAgent* ag = crowd_->getEditableAgent(slot);
  if (!ag || !ag->active) throw std::logic_error("NavCrowd: Detour lost an agent");
  return *ag;
}

dtPolyRef NavCrowd::nearestPoly(Vec3 p, Vec3* onMesh) const {
  const auto center = toDetour(p);
  const auto half = toDetour(settings_.searchExtents);
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(crowd_->getNavMeshQuery()->findNearestPoly(
          center.data(), half.data(), crowd_->getFilter(0), &ref, nearest))) {
    return 0;
  }
  if (!ref || !withinExtents(fromDetour(nearest), p, settings_.searchExtents)) return 0;
  if (onMesh) *onMesh = fromDetour(nearest);
  return ref;
}

NavAgentId NavCrowd::add(Vec3 position, const NavAgentParams& params) {
  if (std::string why = paramsProblem(params, settings_.maxAgentRadius); !why.empty()) {
    log::error("NavCrowd::add: " + why);
    return {};
  }
  if (!finitePoint(position)) {
    log::error("NavCrowd::add: position is not a finite in-world point");
    return {};
  }
  if (count_ >= maxAgents()) {
    log::error(fmt::format("NavCrowd::add: the crowd is full ({} agents)", count_));
    return {};
  }
  Vec3 onMesh;
  const bool found = nearestPoly(position, &onMesh) != 0;
  const auto at = toDetour(found ? onMesh : position);
  const dtCrowdAgentParams dp = toDetour(params, params.maxSpeed);
  const int slot = crowd_->addAgent(at.data(), &dp);
  if (slot < 0 || slot >= maxAgents() || agents_[static_cast<std::size_t>(slot)].alive) {
    log::error("NavCrowd::add: Detour has no free slot");
    return {};
  }
  if (!found) {
    // Detour searches a smaller box of its own; keep one answer to "is it on the mesh".
    dtCrowdAgent& ag = detourAgent(slot);
    ag.corridor.reset(0, at.data());
    dtVcopy(ag.npos, at.data());
    ag.state = DT_CROWDAGENT_STATE_INVALID;
  }
  Agent& a = agents_[static_cast<std::size_t>(slot)];
  const std::uint32_t generation = a.generation;
  a = Agent{};
  a.alive = true;
  a.generation = generation;
  a.params = params;
  ++count_;
  chooseAvoidance(slot);
  return {slot, a.generation};
}

void NavCrowd::remove(NavAgentId id) {
  Agent& a = checked(id);
  crowd_->removeAgent(id.slot);
  a.alive = false;
  ++a.generation;
  --count_;
}

void NavCrowd::update(float dt) {
  if (!std::isfinite(dt) || dt < 0) {
    log::error(fmt::format("NavCrowd::update: dt {} is not >= 0", dt));
    return;
  }
  if (dt == 0) return;
  crowd_->update(dt, nullptr);
  keepApart();
  for (int slot = 0; slot < maxAgents(); ++slot) {
    if (agents_[static_cast<std::size_t>(slot)].alive) steer(slot, dt);
  }
}

void NavCrowd::steer(int slot, float dt) {
  Agent& a = agents_[static_cast<std::size_t>(slot)];
  dtCrowdAgent& ag = detourAgent(slot);
  float speed = a.stopped ? 0.0f : a.params.maxSpeed;
  bool separate = a.params.separationWeight > 0;
  const bool walking = ag.state == DT_CROWDAGENT_STATE_WALKING;
  if (a.destination && !a.arrived && ag.targetState == DT_CROWDAGENT_TARGET_VALID) a.routed = true;
  if (a.onLeg && a.destination && walking && ag.targetState == DT_CROWDAGENT_TARGET_VALID &&
      distanceToGoal(ag, kLegHandover) < kLegHandover) {
    const dtPolyRef waypoint = ag.targetRef;
    // A planner that cannot get past this waypoint (out of search nodes on a huge mesh) would
    // hand over the same leg every update; leave the agent to stand at the waypoint instead.
    if (planLeg(slot, a.destinationRef, *a.destination) && a.onLeg && ag.targetRef == waypoint) {
      a.onLeg = false;
    }
  }
  const bool onRouteToGoal = a.destination && !a.arrived && !a.onLeg && walking &&
                             ag.targetState == DT_CROWDAGENT_TARGET_VALID &&
                             ag.corridor.getLastPoly() == a.destinationRef;
  if (onRouteToGoal) {
    const float stop = a.params.stoppingDistance;
    const float acc = a.params.acceleration;
    const float v = std::hypot(ag.vel[0], ag.vel[2]);
    const float braking = acc > 0 ? v * v / (2 * acc) : std::numeric_limits<float>::infinity();
    // Detour slows agents down within two radii of the end of the route.
    const float approach = 2 * a.params.radius;
    // Beyond braking reach the exact distance does not matter: the brake would not bind.
    const float left = distanceToGoal(ag, stop + std::max(braking, approach) + kArriveTolerance);
    // Neighbours standing near the goal (or on it) can keep an agent from ever closing in;
    // their push undoes its step, so it is judged by progress, not by its velocity.
    if (left > stop + 2 * approach || a.stopped) {
      a.closest = std::numeric_limits<float>::infinity();
      a.stalledTime = 0;
    } else if (left < a.closest - kProgress) {
      a.closest = left;
      a.stalledTime = 0;
    } else {
      a.stalledTime += dt;
    }
    if (left <= stop + kArriveTolerance || a.stalledTime >= kStalledTime) {
      arrive(slot);
    } else if (acc > 0) {
      // Brake so as to stand still at the stopping distance rather than glide through it.
      speed = std::min(speed, std::sqrt(2 * acc * (left - stop)));
    }
    // Detour's slow-down near the end is no match for separation at full strength: the agent
    // would hover short of its goal whenever others stand around it.
    if (left <= stop + approach) separate = false;
  }
  ag.params.maxSpeed = speed;
  setFlag(ag, DT_CROWD_SEPARATION, separate);
  chooseAvoidance(slot);
}

void NavCrowd::chooseAvoidance(int slot) {
  const Agent& a = agents_[static_cast<std::size_t>(slot)];
  dtCrowdAgent& ag = detourAgent(slot);
  // An agent held still or with nowhere to go would sample its whole velocity space each update
  // only to choose nought again (its desired speed is nought, so every sample is); the others
  // still steer around it.
  const bool moving = ag.params.maxSpeed > 0 && ag.targetState != DT_CROWDAGENT_TARGET_NONE;
  setFlag(ag, DT_CROWD_OBSTACLE_AVOIDANCE, a.params.avoidanceQuality > 0 && moving);
}

void NavCrowd::keepApart() {
  bodies_.clear();
  for (int slot = 0; slot < maxAgents(); ++slot) {
    const Agent& a = agents_[static_cast<std::size_t>(slot)];
    if (!a.alive) continue;
    const dtCrowdAgent& ag = detourAgent(slot);
    if (ag.state != DT_CROWDAGENT_STATE_WALKING) continue;
    const bool holding = !a.destination || a.arrived;
    bodies_.push_back({slot, ag.npos[0], ag.npos[2], ag.params.radius, holding});
  }
  const std::vector<NavSpacing::Push>& pushes = spacing_.resolve(bodies_);
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    const NavSpacing::Push& push = pushes[i];
    if (push.x == 0 && push.z == 0) continue;
    dtCrowdAgent& ag = detourAgent(bodies_[i].slot);
    const float to[3] = {ag.npos[0] + push.x, ag.npos[1], ag.npos[2] + push.z};
    // Along the mesh, as Detour moves its agents: a push never takes one through a wall.
    if (ag.corridor.movePosition(to, planner_.get(), crowd_->getFilter(0)))
      dtVcopy(ag.npos, ag.corridor.getPos());
  }
}

void NavCrowd::arrive(int slot) {
  Agent& a = agents_[static_cast<std::size_t>(slot)];
  a.arrived = true;
  crowd_->resetMoveTarget(slot);
  dtCrowdAgent& ag = detourAgent(slot);
  // Braking has brought it to a crawl already; stand still rather than drift the last centimetres.
  dtVset(ag.vel, 0, 0, 0);
  dtVset(ag.nvel, 0, 0, 0);
  dtVset(ag.dvel, 0, 0, 0);
  ag.desiredSpeed = 0;
  chooseAvoidance(slot);
}

float NavCrowd::distanceToGoal(const dtCrowdAgent& ag, float enough) const {
  const Vec3 pos = fromDetour(ag.npos);
  if (ag.ncorners <= 0) return distance(pos, fromDetour(ag.corridor.getTarget()));
  float sum = 0;
  Vec3 prev = pos;
  for (int i = 0; i < ag.ncorners && i < DT_CROWDAGENT_MAX_CORNERS; ++i) {
    const Vec3 c = fromDetour(&ag.cornerVerts[i * 3]);
    sum += distance(prev, c);
    prev = c;
  }
  const int last = std::min(ag.ncorners, DT_CROWDAGENT_MAX_CORNERS) - 1;
  if ((ag.cornerFlags[last] & DT_STRAIGHTPATH_END) || sum > enough) return sum;
  return routeLength(ag);
}

float NavCrowd::routeLength(const dtCrowdAgent& ag) const {
  const int polys = ag.corridor.getPathCount();
  const Vec3 pos = fromDetour(ag.npos);
  if (polys <= 0) return 0;
  route_.resize(static_cast<std::size_t>(polys + 2) * 3);
  int corners = 0;
  if (dtStatusFailed(crowd_->getNavMeshQuery()->findStraightPath(
          ag.npos, ag.corridor.getTarget(), ag.corridor.getPath(), polys, route_.data(), nullptr,
          nullptr, &corners, polys + 2))) {
    return distance(pos, fromDetour(ag.corridor.getTarget()));
  }
  float sum = 0;
  Vec3 prev = pos;
  for (int i = 0; i < corners; ++i) {
    const Vec3 c = fromDetour(&route_[static_cast<std::size_t>(i) * 3]);
    sum += distance(prev, c);
    prev = c;
  }
  return sum;
}

bool NavCrowd::planLeg(int slot, dtPolyRef goalRef, Vec3 goal) {
  Agent& a = agents_[static_cast<std::size_t>(slot)];
  const dtCrowdAgent& ag = detourAgent(slot);
  const dtPolyRef start = ag.corridor.getFirstPoly();
  dtPolyRef targetRef = goalRef;
  Vec3 target = goal;
  bool leg = false;
  // No route on an island this small can be long enough to matter, nor one known to be within a
  // leg, so those skip the search.
  if (mesh_->islandPolyCount(mesh_->island(start)) > kLegPolys &&
      !knownWithinLeg(slot, goalRef, goal)) {
    const auto goalPos = toDetour(goal);
    int count = 0;
    const dtStatus found =
        planner_->findPath(start, goalRef, ag.npos, goalPos.data(), crowd_->getFilter(0),
                           routePolys_.data(), &count, kMaxRoutePolys);
    if (dtStatusFailed(found) || count <= 0) return false;
    if (count > kLegPolys || routePolys_[static_cast<std::size_t>(count - 1)] != goalRef) {
      targetRef = routePolys_[static_cast<std::size_t>(std::min(count, kLegPolys) - 1)];
      float closest[3];
      if (dtStatusFailed(
              planner_->closestPointOnPoly(targetRef, goalPos.data(), closest, nullptr))) {
        return false;
      }
      target = fromDetour(closest);
      leg = true;
      a.routeKnown = false;
    } else {
      keepRoute(slot, goal, count);
    }
  }
  const auto targetPos = toDetour(target);
  if (!crowd_->requestMoveTarget(slot, targetRef, targetPos.data())) return false;
  a.onLeg = leg;
  chooseAvoidance(slot);
  return true;
}

bool NavCrowd::knownWithinLeg(int slot, dtPolyRef goalRef, Vec3 goal) {
  Agent& a = agents_[static_cast<std::size_t>(slot)];
  if (!a.route || !a.routeKnown) return false;
  const dtCrowdAgent& ag = detourAgent(slot);
  dtPathCorridor& route = *a.route;
  const auto to = toDetour(goal);
  auto reached = [](const float* at, const float* want) {
    return dtVdist2DSqr(at, want) <= kSlidThere * kSlidThere;
  };
  const dtQueryFilter* filter = crowd_->getFilter(0);
  const bool known = route.movePosition(ag.npos, planner_.get(), filter) &&
                     reached(route.getPos(), ag.npos) &&
                     route.moveTargetPosition(to.data(), planner_.get(), filter) &&
                     reached(route.getTarget(), to.data()) && route.getLastPoly() == goalRef &&
                     route.getPathCount() <= kLegPolys;
  a.routeKnown = known;
  return known;
}

void NavCrowd::keepRoute(int slot, Vec3 goal, int count) {
  Agent& a = agents_[static_cast<std::size_t>(slot)];
  a.routeKnown = false;
  if (count <= 0 || count > kLegPolys) return;
  if (!a.route) {
    auto route = std::unique_ptr<dtPathCorridor, CorridorDeleter>(new dtPathCorridor);
    if (!route->init(kLegPolys + 1)) return;
    a.route = std::move(route);
  }
  const dtCrowdAgent& ag = detourAgent(slot);
  const auto to = toDetour(goal);
  a.route->reset(routePolys_.at(0), ag.npos);
  a.route->setCorridor(to.data(), routePolys_.data(), count);
  a.routeKnown = true;
}

bool NavCrowd::followingRoute(const dtCrowdAgent& ag) {
  switch (ag.targetState) {
    case DT_CROWDAGENT_TARGET_VALID:
      // A partial route stops short of the target; a fresh search may get further.
      return !ag.partial && ag.corridor.getLastPoly() == ag.targetRef;
    case DT_CROWDAGENT_TARGET_REQUESTING:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
      return true;  // the search for this very target is under way
    default:
      return false;
  }
}

bool NavCrowd::isOnMesh(NavAgentId id) const {
  checked(id);
  return detourAgent(id.slot).state == DT_CROWDAGENT_STATE_WALKING;
}

bool NavCrowd::setDestination(NavAgentId id, Vec3 point) {
  Agent& a = checked(id);
  if (!finitePoint(point)) {
    log::error("NavCrowd::setDestination: point is not a finite in-world point");
    return false;
  }
  const dtCrowdAgent& ag = detourAgent(id.slot);
  if (ag.state != DT_CROWDAGENT_STATE_WALKING) return false;
  Vec3 goal;
  const dtPolyRef ref = nearestPoly(point, &goal);
  if (!ref) return false;
  // Islands are labelled at bake time: an unreachable goal is known now, not after a search.
  const std::uint32_t from = mesh_->island(ag.corridor.getFirstPoly());
  if (from == NavMesh::kNoIsland || from != mesh_->island(ref)) return false;
  // Guards and patrols send the same point again every behaviour step. Detour keeps the route
  // it has to that point short and valid, so searching it anew from scratch (the whole way on a
  // big map) would only find the same route again.
  const bool sameRequest = a.destination && !a.arrived && a.destinationRef == ref &&
                           *a.destination == goal && followingRoute(ag);
  if (!sameRequest) {
    if (!planLeg(id.slot, ref, goal)) return false;
    a.routed = false;
  }
  a.destination = goal;
  a.destinationRef = ref;
  a.arrived = false;
  a.closest = std::numeric_limits<float>::infinity();
  a.stalledTime = 0;
  detourAgent(id.slot).params.maxSpeed = a.stopped ? 0.0f : a.params.maxSpeed;
  return true;
}

void NavCrowd::resetPath(NavAgentId id) {
  Agent& a = checked(id);
  crowd_->resetMoveTarget(id.slot);
  a.destination.reset();
  a.destinationRef = 0;
  a.arrived = false;
  a.onLeg = false;
  detourAgent(id.slot).desiredSpeed = 0;
  chooseAvoidance(id.slot);
}

std::optional<Vec3> NavCrowd::destination(NavAgentId id) const {
  return checked(id).destination;
}

void NavCrowd::setStopped(NavAgentId id, bool stopped) {
  Agent& a = checked(id);
  a.stopped = stopped;
  detourAgent(id.slot).params.maxSpeed = stopped ? 0.0f : a.params.maxSpeed;
  chooseAvoidance(id.slot);
}

bool NavCrowd::isStopped(NavAgentId id) const {
  return checked(id).stopped;
}

bool NavCrowd::pathPending(NavAgentId id) const {
  const Agent& a = checked(id);
  return a.destination && !a.arrived && !a.routed;
}

bool NavCrowd::hasPath(NavAgentId id) const {
  const Agent& a = checked(id);
  return a.destination && !a.arrived && a.routed;
}

bool NavCrowd::hasArrived(NavAgentId id) const {
  return checked(id).arrived;
}

float NavCrowd::remainingDistance(NavAgentId id) const {
  const Agent& a = checked(id);
  if (!a.destination || a.arrived) return 0;
  if (!a.routed) return std::numeric_limits<float>::infinity();
  const dtCrowdAgent& ag = detourAgent(id.slot);
  float left = routeLength(ag);
  // A long route is walked in legs; count the rest as the straight line to the goal.
  if (ag.corridor.getLastPoly() != a.destinationRef) {
    left += distance(fromDetour(ag.corridor.getTarget()), *a.destination);
  }
  return left;
}

bool NavCrowd::warp(NavAgentId id, Vec3 point) {
  Agent& a = checked(id);
  if (!finitePoint(point)) {
    log::error("NavCrowd::warp: point is not a finite in-world point");
    return false;
  }
  Vec3 onMesh;
  const dtPolyRef ref = nearestPoly(point, &onMesh);
  if (!ref) return false;
  crowd_->resetMoveTarget(id.slot);
  // Detour has no teleport; this is the state addAgent leaves a fresh agent in.
  dtCrowdAgent& ag = detourAgent(id.slot);
  const auto at = toDetour(onMesh);
  ag.corridor.reset(ref, at.data());
  ag.boundary.reset();
  ag.partial = false;
  ag.topologyOptTime = 0;
  ag.targetReplanTime = 0;
  ag.nneis = 0;
  ag.ncorners = 0;
  dtVset(ag.dvel, 0, 0, 0);
  dtVset(ag.nvel, 0, 0, 0);
  dtVset(ag.vel, 0, 0, 0);
  dtVset(ag.disp, 0, 0, 0);
  dtVcopy(ag.npos, at.data());
  ag.desiredSpeed = 0;
  ag.state = DT_CROWDAGENT_STATE_WALKING;
  a.routeKnown = false;
  a.destination.reset();
  a.destinationRef = 0;
  a.arrived = false;
  a.onLeg = false;
  chooseAvoidance(id.slot);
  return true;
}

Vec3 NavCrowd::position(NavAgentId id) const {
  checked(id);
  return fromDetour(detourAgent(id.slot).npos);
}

Vec3 NavCrowd::velocity(NavAgentId id) const {
  checked(id);
  return fromDetour(detourAgent(id.slot).vel);
}

const NavAgentParams& NavCrowd::params(NavAgentId id) const {
  return checked(id).params;
}

bool NavCrowd::setParams(NavAgentId id, const NavAgentParams& params) {
  Agent& a = checked(id);
  if (std::string why = paramsProblem(params, settings_.maxAgentRadius); !why.empty()) {
    log::error("NavCrowd::setParams: " + why);
    return false;
  }
  a.params = params;
  const dtCrowdAgentParams dp = toDetour(params, a.stopped ? 0.0f : params.maxSpeed);
  crowd_->updateAgentParameters(id.slot, &dp);
  chooseAvoidance(id.slot);
  return true;
}

bool NavCrowd::setSpeed(NavAgentId id, float maxSpeed) {
  NavAgentParams p = checked(id).params;
  p.maxSpeed = maxSpeed;
  return setParams(id, p);
}

bool NavCrowd::setAcceleration(NavAgentId id, float acceleration) {
  NavAgentParams p = checked(id).params;
  p.acceleration = acceleration;
  return setParams(id, p);
}

}  // namespace outpost
