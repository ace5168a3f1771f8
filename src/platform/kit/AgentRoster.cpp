/*
 * Keeps the list of soldiers and picks targets from it. A search measures the player first, with a
 * noticing range cut down for stealth, then finds the nearest hostile soldier among the grid's
 * candidates, and last weighs the two. The grid hands back indices into the list, so it is rebuilt
 * when the frame or the list's size changes. Searches, orders and the live count all pass over
 * absent soldiers.
 */
#include "platform/kit/AgentRoster.h"

#include <algorithm>
#include <limits>

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/World.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/SoldierContract.h"

namespace outpost {

namespace {
constexpr float kPlayerAimShare = 0.25f;  // of the player's capsule height
constexpr float kProneShare = 0.75f;      // of the crouching range

bool present(const SoldierContract* s) {
  return s && s->isActiveAndEnabled();
}
}  // namespace

AgentRoster* AgentRoster::find(World& world) {
  SceneObject* o = world.findByName(kObjectName);
  return o ? o->getComponent<AgentRoster>() : nullptr;
}

// Not symmetric: faction 3 attacks every number but its own, so it attacks a 4, while a 4 falls to
// the default and attacks no one.
bool AgentRoster::hostile(int callerFaction, int otherFaction) {
  switch (callerFaction) {
    case 1:
      return otherFaction == 2 || otherFaction == 3;
    case 2:
      return otherFaction == 1 || otherFaction == 3;
    case 3:
      return otherFaction != 3;
    default:
      return false;
  }
}

void AgentRoster::add(SoldierContract& agent) {
  agents.emplace_back(&agent);
}

// Takes out every entry for the agent, so one that was added twice is gone after a single call.
void AgentRoster::remove(SoldierContract& agent) {
  std::erase_if(agents, [&](const Ref<SoldierContract>& r) { return r.get() == &agent; });
}

int AgentRoster::liveCount() const {
  return int(std::count_if(agents.begin(), agents.end(),
                           [](const Ref<SoldierContract>& r) { return present(r.get()); }));
}

void AgentRoster::FindClosestTarget(const SceneObject& self, SoldierContract& ai, Vec3 position,
                                    float range, int faction) {
  constexpr float kNone = std::numeric_limits<float>::infinity();
  PlayerWalker* player = PlayerWalker::find(world());
  float p = kNone;
  float noticed = range;
  if (player) {
    p = distance(player->node().position(), position);
    // A soldier that heard the player keeps the full range. Otherwise, with range 40 and
    // sneakRangeMod 0.4, a crouching player is noticed within 16 metres and a prone one within 12.
    if (!ai.heardPlayer) {
      if (player->crouched)
        noticed = range * ai.sneakRangeMod;
      else if (player->prone)
        noticed = range * kProneShare * ai.sneakRangeMod;
    }
  }

  const std::uint64_t frame = world().time().frame;
  // The flag covers the first search of all, which could otherwise match the initial frame 0 and
  // count 0 and skip the rebuild.
  if (!filed_ || filedFrame_ != frame || filedCount_ != agents.size()) {
    grid_.rebuild(agents);
    filed_ = true;
    filedFrame_ = frame;
    filedCount_ = agents.size();
  }
  SoldierContract* best = nullptr;
  float bestDistance = kNone;
  // List index of the best so far, so that equal distances are settled by list order whatever
  // order the grid returns.
  int bestOrder = 0;
  for (int i : grid_.near(position, range)) {
    SoldierContract* other = agents.at(std::size_t(i)).get();
    if (!present(other) || other == &ai || &other->object() == &self) continue;
    if (!hostile(faction, other->factionNum)) continue;
    // The grid only narrows the field; the exact distance to the node decides.
    const float d = distance(other->node().position(), position);
    // Strictly nearer: the one listed first keeps a tie.
    if (d < range && (d < bestDistance || (d == bestDistance && i < bestOrder))) {
      best = other;
      bestDistance = d;
      bestOrder = i;
    }
  }

  // A hunter takes the player at any distance and ahead of any soldier. Otherwise faction 1 never
  // targets the player, and with no soldier found bestDistance is infinite, so being noticed is
  // enough.
  if (player && (ai.huntPlayer || (faction != 1 && p < noticed && p < bestDistance))) {
    ai.target = Ref<Node>(&player->node());
    ai.targetEyeHeight = kPlayerAimShare * player->capsuleHeight();
    // Cleared so that a soldier targeted earlier does not remain beside the player; AgentWeapon
    // reads this reference to tell its target from comrades.
    ai.TargetAIComponent.reset();
  } else if (best) {
    ai.TargetAIComponent = Ref<SoldierContract>(best);
    ai.targetEyeHeight = best->eyeHeight;
    ai.target = Ref<Node>(&best->node());
    ai.lastVisibleTargetPosition = best->node().position() + best->node().up() * best->eyeHeight;
  }
}

void AgentRoster::MoveFollowers(Vec3 position) {
  // Loops over a copy, so a soldier added or removed in response to the order cannot invalidate
  // the iteration.
  auto list = agents;
  for (const Ref<SoldierContract>& r : list) {
    SoldierContract* a = r.get();
    if (!present(a) || a->factionNum != 1 || a->leadPlayer) continue;
    if (!a->followPlayer && !a->orderedMove) continue;
    a->GoToPosition(position, true);
    const std::string& clip = world().random().value() > 0.5f ? a->moveToFx1 : a->moveToFx2;
    if (!clip.empty()) a->playVoice(clip);
  }
}

void AgentRoster::describe(TypeBuilder<AgentRoster>& t) {
  t.field("agents", &AgentRoster::agents).property<int>("liveCount", [](AgentRoster& r) {
    return r.liveCount();
  });
}

OUTPOST_COMPONENT(AgentRoster);

}  // namespace outpost
