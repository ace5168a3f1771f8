// Walks its object over the scene's navmesh as one agent of the crowd: it follows paths, keeps
// clear of other agents, and turns its node towards where it is going. Enabling it joins the
// crowd at the node's position (snapping the node onto the mesh); disabling it leaves.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/navigation/NavAgentId.h"
#include "platform/engine/navigation/NavAgentParams.h"

namespace outpost {

class NavCrowd;
class NavigationSystem;

class NavAgent : public Component {
 public:
  float angularSpeed = 120.0f;  ///< Degrees per second the node turns towards its motion. [>= 0]
  bool updateRotation = true;   ///< Turn the node towards its motion.

  float speed() const { return params_.maxSpeed; }  ///< m/s. [>= 0]
  void setSpeed(float metresPerSecond);
  float acceleration() const { return params_.acceleration; }  ///< m/s², also braking. [>= 0]
  void setAcceleration(float metresPerSecondSquared);
  float radius() const { return params_.radius; }  ///< Metres. (0, 2]
  void setRadius(float metres);
  float height() const { return params_.height; }  ///< Metres. [> 0]
  void setHeight(float metres);
  float stoppingDistance() const { return params_.stoppingDistance; }  ///< Metres. [>= 0]
  void setStoppingDistance(float metres);

  // In the crowd and standing on the mesh.
  bool isOnNavMesh() const;
  // Heads for the mesh point nearest `point`; false (changing nothing) when the agent is off
  // the mesh or cannot get there.
  bool setDestination(Vec3 point);
  std::optional<Vec3> destination() const;
  void resetPath();
  bool pathPending() const;
  // Following a planned route and not yet arrived.
  bool hasPath() const;
  float remainingDistance() const;  ///< Metres; infinity while the route is pending.
  // A stopped agent keeps its route but brakes and stands until released.
  bool isStopped() const;
  void setStopped(bool stopped);
  // Puts the agent (and its node) on the mesh point nearest `point` at once.
  bool warp(Vec3 point);
  Vec3 velocity() const;  ///< m/s; zero when not in the crowd.

  // Used by NavigationSystem.
  void joinCrowd();
  void leaveCrowd();
  // Notices a node moved by someone else, before the crowd moves.
  void followNode();
  // Moves and turns the node after the crowd has moved.
  void placeNode(float dt);

  void onEnabled() override;
  void onDisabled() override;
  void onDestroyed() override;

  static void describe(TypeBuilder<NavAgent>& t);

 private:
  NavCrowd* crowd() const;  // null unless this agent is in the system's current crowd
  void pushParams();

  NavAgentParams params_{0.5f, 2.0f, 3.5f, 8.0f, 2.0f, 0.0f, 1};
  NavAgentId id_;
  std::uint64_t epoch_ = 0;
  bool stopped_ = false;
  Vec3 placed_;  // where this agent last put its node, world space
};

}  // namespace outpost
