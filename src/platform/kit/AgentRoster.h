// The soldiers of the scene, on the object named "NPC Manager": each soldier registers itself
// when it starts. It finds a soldier its closest target (a hostile soldier, or the player) and
// passes the player's move-to-spot order to the followers.
#pragma once

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/kit/RosterGrid.h"

namespace outpost {

class SoldierContract;
class World;

class AgentRoster : public Component {
 public:
  static constexpr const char* kObjectName = "NPC Manager";

  // Destroyed and switched-off soldiers stay listed until removed, but count as absent.
  std::vector<Ref<SoldierContract>> agents;

  // The roster on the object named "NPC Manager", or null.
  static AgentRoster* find(World& world);
  // Whether a soldier of `callerFaction` treats one of `otherFaction` as an enemy.
  static bool hostile(int callerFaction, int otherFaction);

  void add(SoldierContract& agent);
  void remove(SoldierContract& agent);
  int liveCount() const;

  // Points `ai` at the closest enemy within `range` metres of `position`: a hostile soldier, or
  // the player where the player is noticed first (a tie goes to the soldier). A crouching or
  // prone player is noticed only nearer, unless the soldier heard the player. Changes nothing
  // when there is no one.
  void FindClosestTarget(const SceneObject& self, SoldierContract& ai, Vec3 position, float range,
                         int faction);
  // The player's order to go to a spot: every following ally that does not lead the player
  // runs there and answers.
  void MoveFollowers(Vec3 position);

  static void describe(TypeBuilder<AgentRoster>& t);

 private:
  // Soldiers stand still while the behaviour routines run (the crowd moves them after), so
  // where they stood at the first search of a frame serves every search of that frame; a
  // change to the list files them again.
  RosterGrid grid_;
  bool filed_ = false;
  std::uint64_t filedFrame_ = 0;
  std::size_t filedCount_ = 0;
};

}  // namespace outpost
