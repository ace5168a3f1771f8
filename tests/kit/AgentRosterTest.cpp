// The roster's closest-target search, case by case, and its follower mover.
#include <limits>
#include <random>
#include <string>

#include "KitScene.h"
#include "platform/kit/PlayerWalker.h"

namespace outpost {
namespace {

class AgentRosterTest : public testing::KitFixture {};

struct Other {
  const char* name;
  int faction;
  float distance;  // metres along +x from the caller
  bool destroyed = false;
};

// One search: the caller stands at the origin with a range of 30 m, the player along +z and the
// other soldiers along +x.
struct SearchCase {
  const char* what;
  int faction;
  float playerDistance;  // along +z; < 0: no player in the search's reach at all (200 m)
  std::vector<Other> others;
  const char* expected;  // "player", a soldier's name, or "none"
  bool crouched = false, prone = false, heard = false, hunter = false;
};

TEST_F(AgentRosterTest, TheClosestTargetSearchPicksAsTheRulesSay) {
  // With a range of 30 m, crouching cuts the player's reach to 0.4 * 30 = 12 m and lying prone to
  // 0.3 * 30 = 9 m, so 11.9 and 8.9 are noticed while 12.1 and 9.1 are not. Being heard restores
  // the full range, and a hunter ignores it: the player is picked at 150 m. Faction 1 is the ally,
  // 2 the enemy, 3 hostile to all, and 7 stands for any other.
  const std::vector<SearchCase> cases = {
      {"an enemy notices the player", 2, 10, {}, "player"},
      {"an ally never picks the player", 1, 10, {}, "none"},
      {"an ally picks an enemy soldier", 1, 10, {{"E", 2, 20}}, "E"},
      {"an ally picks a soldier hostile to all", 1, 10, {{"H", 3, 20}}, "H"},
      {"an ally ignores allies", 1, 10, {{"A", 1, 5}}, "none"},
      {"an enemy ignores enemies", 2, 100, {{"E", 2, 5}}, "none"},
      {"an enemy picks an ally and one hostile to all", 2, 100, {{"H", 3, 8}, {"A", 1, 6}}, "A"},
      {"hostile to all ignores its own kind", 3, 100, {{"H", 3, 5}}, "none"},
      {"hostile to all picks any other kind", 3, 100, {{"H", 3, 5}, {"X", 7, 6}}, "X"},
      {"another faction notices the player", 7, 10, {}, "player"},
      {"another faction picks no soldier", 7, 100, {{"A", 1, 5}, {"E", 2, 5}}, "none"},
      {"the nearer player wins", 2, 10, {{"A", 1, 20}}, "player"},
      {"the nearer soldier wins", 2, 20, {{"A", 1, 10}}, "A"},
      {"a tie goes to the soldier", 2, 10, {{"A", 1, 10}}, "A"},
      {"a tie between soldiers goes to the first", 1, 100, {{"E1", 2, 10}, {"E2", 2, 10}}, "E1"},
      {"a soldier at the range is out of it", 1, 100, {{"E", 2, 30}}, "none"},
      {"the player at the range is out of it", 2, 30, {}, "none"},
      {"a destroyed entry is absent", 1, 100, {{"Dead", 2, 3, true}, {"E", 2, 10}}, "E"},
      {"crouched within 0.4 of the range", 2, 11.9f, {}, "player", true},
      {"crouched beyond 0.4 of the range", 2, 12.1f, {}, "none", true},
      {"prone within 0.3 of the range", 2, 8.9f, {}, "player", false, true},
      {"prone beyond 0.3 of the range", 2, 9.1f, {}, "none", false, true},
      {"a heard player is noticed at full range", 2, 29, {}, "player", true, false, true},
      {"a hunter picks the player anywhere",
       1,
       150,
       {{"E", 2, 5}},
       "player",
       false,
       false,
       false,
       true},
  };
  PlayerRig rig = player();
  const float y = rig.player->node().position().y;  // the player's node is its capsule centre
  // The rows share one world, player and roster, so each must remove what it made before the next
  // begins.
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestSoldier& caller = soldier({0, y, 0}, c.faction, "Caller");
    caller.heardPlayer = c.heard;
    caller.huntPlayer = c.hunter;
    std::vector<Ref<SceneObject>> others;
    for (const Other& o : c.others) {
      TestSoldier& s = soldier({o.distance, y, 0}, o.faction, o.name);
      // The reference is taken before the soldier may be destroyed. It turns empty when the object
      // goes, and the cleanup below skips it.
      others.emplace_back(&s.object());
      if (o.destroyed) world.destroy(s.object());
    }
    frames(1);  // destroyed ones go; the roster keeps their empty entries
    // Placed after the frame, so the search sees the row's exact distance whatever the frame did
    // to the player.
    rig.player->node().setPosition({0, y, c.playerDistance});
    rig.walker->crouched = c.crouched;
    rig.walker->prone = c.prone;

    roster().FindClosestTarget(caller.object(), caller, caller.node().position(), 30, c.faction);
    std::string got = "none";
    // The caller keeps a target node for either kind of pick, but the soldier reference is set
    // only for a soldier. For the player it must be empty and the aim height comes from the
    // capsule, so a crouched or prone player is aimed at lower.
    if (caller.target.get() == &rig.player->node()) {
      got = "player";
      EXPECT_FLOAT_EQ(caller.targetEyeHeight, 0.25f * rig.walker->capsuleHeight());
      EXPECT_FALSE(caller.TargetAIComponent);
    } else if (SoldierContract* t = caller.TargetAIComponent.get()) {
      got = t->object().name();
      EXPECT_EQ(caller.target.get(), &t->node());
      EXPECT_FLOAT_EQ(caller.targetEyeHeight, t->eyeHeight);
      EXPECT_EQ(caller.lastVisibleTargetPosition,
                (t->node().position() + Vec3{0, t->eyeHeight, 0}));
    } else {
      EXPECT_FALSE(caller.target);
    }
    EXPECT_EQ(got, c.expected);

    world.destroy(caller.object());
    for (const Ref<SceneObject>& o : others)
      if (o) world.destroy(*o);
    frames(1);
    // Destroyed soldiers leave empty entries behind, so the list is emptied here.
    roster().agents.clear();
  }
}

// Compares the roster's search with a plain scan of all soldiers, before and after they move. Any
// shortcut the search takes must give the same soldier as the scan, ties included.
TEST_F(AgentRosterTest, AmongManySoldiersAcrossTheMapTheSearchFindsTheClosestEnemy) {
  // Soldiers of every side spread far and wide, some on exactly the same spot, searched from
  // many places with ranges from a few metres to the whole map; then half of them move.
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> across(-150, 150);
  std::uniform_int_distribution<int> side(1, 3);
  std::vector<TestSoldier*> all;
  for (int i = 0; i < 300; ++i) {
    // Every tenth soldier, from index 9 on, stands exactly on the one before it, which gives 30
    // pairs at equal distance from any caller. Starting at 9 also means the list is never empty
    // when back() is read.
    const Vec3 at = i % 10 == 9 ? all.back()->node().position() : Vec3{across(rng), 0, across(rng)};
    all.push_back(&soldier(at, side(rng), "S" + std::to_string(i)));
  }
  frames(1);

  // The rule, read straight off the list: nearest hostile within range, the first listed on a tie.
  auto expected = [&](TestSoldier& caller, float range) -> SoldierContract* {
    SoldierContract* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (TestSoldier* s : all) {
      if (s == &caller || !AgentRoster::hostile(caller.factionNum, s->factionNum)) continue;
      const float d = distance(s->node().position(), caller.node().position());
      // Both comparisons are strict: the first leaves out a soldier exactly at the range, the
      // second keeps the earlier one on a tie.
      if (d < range && d < bestDistance) {
        best = s;
        bestDistance = d;
      }
    }
    return best;
  };
  auto searchFromEveryTenth = [&] {
    for (float range : {5.0f, 30.0f, 180.0f, 2048.0f}) {
      for (std::size_t i = 0; i < all.size(); i += 10) {
        TestSoldier& caller = *all[i];
        // Cleared first, so a target found with the previous range cannot pass for the result of
        // this search.
        caller.TargetAIComponent.reset();
        caller.target.reset();
        roster().FindClosestTarget(caller.object(), caller, caller.node().position(), range,
                                   caller.factionNum);
        EXPECT_EQ(caller.TargetAIComponent.get(), expected(caller, range))
            << caller.object().name() << " within " << range << " m";
      }
    }
  };
  searchFromEveryTenth();

  // Two equally near in different squares: the one listed first still wins, wherever it stands.
  TestSoldier& lonely = soldier({500, 0, 500}, 1, "Lonely");
  TestSoldier& first = soldier({510, 0, 500}, 2, "First");
  soldier({490, 0, 500}, 2, "Second");
  frames(1);
  roster().FindClosestTarget(lonely.object(), lonely, lonely.node().position(), 12, 1);
  EXPECT_EQ(lonely.TargetAIComponent.get(), &first);

  // Moves the even indexes, which include every caller, so both searchers and targets change
  // place. The three distant soldiers are not in the list, but cannot upset the widest search: no
  // two places in the square are more than about 425 m apart, and those three are over 480 m from
  // all of it.
  for (std::size_t i = 0; i < all.size(); i += 2)
    all[i]->node().setPosition({across(rng), 0, across(rng)});
  frames(1);
  searchFromEveryTenth();
}

TEST_F(AgentRosterTest, FollowersAreOrderedToTheSpotAndAnswer) {
  // Each soldier varies what decides the order: one follows, one does not follow but is already
  // under orders, one follows as leader, one does neither, and one follows but belongs to faction
  // 2.
  TestSoldier& follower = soldier({0, 0, 0}, 1, "Follower");
  follower.followPlayer = true;
  // Both clips are the same, so the expected voice line holds whichever is chosen.
  follower.moveToFx1 = follower.moveToFx2 = "onMyWay.wav";
  TestSoldier& ordered = soldier({1, 0, 0}, 1, "Ordered");
  ordered.orderedMove = true;
  TestSoldier& leader = soldier({2, 0, 0}, 1, "Leader");
  leader.followPlayer = leader.leadPlayer = true;
  TestSoldier& guard = soldier({3, 0, 0}, 1, "Guard");
  TestSoldier& enemy = soldier({4, 0, 0}, 2, "Enemy");
  enemy.followPlayer = true;

  roster().MoveFollowers({20, 0, 5});
  for (TestSoldier* s : {&follower, &ordered}) {
    SCOPED_TRACE(s->object().name());
    EXPECT_TRUE(s->orderedMove);
    // The ordered soldier's flag was set beforehand, so for that one only the new position proves
    // that the order arrived.
    EXPECT_EQ(s->startPosition, (Vec3{20, 0, 5}));
  }
  EXPECT_EQ(follower.voice, std::vector<std::string>{"onMyWay.wav"});
  for (TestSoldier* s : {&leader, &guard, &enemy}) {
    SCOPED_TRACE(s->object().name());
    EXPECT_FALSE(s->orderedMove);
  }
}

}  // namespace
}  // namespace outpost
